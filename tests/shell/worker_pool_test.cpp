// Worker_pool: a burst of jobs runs on the fixed threads only, every queued job runs, none after shutdown.
#include "shell/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "simulation/base/mutex.h"

namespace {

TEST(Worker_pool, runs_a_burst_of_jobs_on_its_fixed_threads_and_finishes_them_at_shutdown) {
  kavro::Mutex mutex;
  std::set<std::thread::id> threads;
  std::atomic<int> done = 0;
  kavro::Worker_pool pool(2);
  for (int i = 0; i < 500; ++i)
    ASSERT_TRUE(pool.post([&] {
      {
        kavro::Mutex_lock lock(mutex);
        threads.insert(std::this_thread::get_id());
      }
      ++done;
    }));
  pool.shutdown();
  EXPECT_EQ(done, 500);
  EXPECT_LE(threads.size(), 2u);
  EXPECT_FALSE(threads.contains(std::this_thread::get_id()));
  EXPECT_FALSE(pool.post([&] { ++done; }));
  EXPECT_EQ(done, 500);
}

}  // namespace
