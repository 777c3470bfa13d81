// Worker_pool: a burst of jobs runs on the fixed threads only, every queued job runs, none after shutdown.
#include "shell/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace {

TEST(Worker_pool, runs_a_burst_of_jobs_on_its_fixed_threads_and_finishes_them_at_shutdown) {
  std::mutex mutex;
  std::set<std::thread::id> threads;
  std::atomic<int> done = 0;
  kavro::Worker_pool pool(2);
  for (int i = 0; i < 500; ++i)
    ASSERT_TRUE(pool.post([&] {
      {
        std::lock_guard lock(mutex);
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
