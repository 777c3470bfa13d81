// Tests of run_workers: every interval runs once, at the same time, and the caller waits.
#include "simulation/base/workers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "simulation/base/helper.h"
#include "simulation/base/mutex.h"

namespace kavro {
namespace {

TEST(WorkersTest, WorkerCountIsReadOnceAndPositive) {
  EXPECT_GE(worker_count(), 1u);
  EXPECT_EQ(worker_count(), worker_count());
}

TEST(WorkersTest, TheSettingIsAWholeNumberFromOneTo256) {
  EXPECT_EQ(workers_from_setting(std::nullopt, 12), 12u);
  // Without a setting the second argument decides, raised to at least 1.
  EXPECT_EQ(workers_from_setting(std::nullopt, 0), 1u);  // a system that says nothing still has one
  for (const auto& [value, workers] : {std::pair{"1", 1u}, {"16", 16u}, {"256", 256u}}) {
    EXPECT_EQ(workers_from_setting(value, 4), workers) << value;
  }
  // An empty setting is an error, unlike an absent one, and no bad value falls back to the 4.
  for (const char* value : {"", "0", "257", "-3", "4x", " 4", "2.5", "99999999999"}) {
    EXPECT_EQ(workers_from_setting(value, 4),
              std::unexpected("KAVRO_WORKERS must be a whole number from 1 to 256, not \"" + std::string(value) + "\""))
        << value;
  }
}

TEST(WorkersTest, EveryIntervalRunsOnceWithItsNumber) {
  struct Case {
    std::int64_t count;
    unsigned workers;
  };
  // The cases cover even and uneven splits and more workers than items: 3 items on 8 workers give
  // 3 calls, and 0 items on 2 give one call with an empty interval.
  for (const Case c : {Case{10, 4}, Case{3, 8}, Case{0, 2}, Case{1000, 1}, Case{1001, 3}, Case{5, 64}}) {
    Mutex mutex;
    std::vector<std::pair<unsigned, Interval>> seen;
    // One counter per index, so a skipped index shows as 0 and a repeated one as 2 or more. They
    // are atomic so that overlapping intervals would be counted correctly.
    std::vector<std::atomic<int>> hits(static_cast<std::size_t>(c.count));
    run_workers(c.count, c.workers, [&](Interval interval, unsigned worker) {
      for (std::int64_t i = interval.Start; i < interval.Stop_before; ++i) hits[static_cast<std::size_t>(i)]++;
      // The workers share this vector, and an append may move its storage, so appends take turns.
      Mutex_lock lock(mutex);
      seen.emplace_back(worker, interval);
    });
    // No more workers than items of work, and one for no work at all.
    const auto parts =
        static_cast<unsigned>(std::clamp<std::int64_t>(c.workers, 1, std::max<std::int64_t>(c.count, 1)));
    ASSERT_EQ(seen.size(), parts) << c.count << " into " << c.workers;
    const std::vector<Interval> expected = split_load(c.count, parts);
    // The entries stand in the order the workers got the lock, so each is matched by its worker
    // number, not its position.
    for (const auto& [worker, interval] : seen) EXPECT_EQ(interval, expected[worker]);
    for (const auto& h : hits) EXPECT_EQ(h.load(), 1);
  }
}

TEST(WorkersTest, WorkersRunAtTheSameTime) {
  // Each task waits until all have started; run one after another they would never meet.
  for (unsigned workers : {2u, 8u}) {
    // With as many items as workers, each worker gets one call.
    std::atomic<unsigned> started{0};
    std::atomic<unsigned> met{0};
    run_workers(workers, workers, [&](Interval, unsigned) {
      ++started;
      // The deadline turns a sequential run into a failed count instead of an endless wait.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (started.load() < workers && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
      if (started.load() == workers) ++met;
    });
    EXPECT_EQ(met.load(), workers);
  }
}

TEST(WorkersTest, NestedCallsFinishAndErrorsReachTheCaller) {
  std::atomic<int> inner{0};
  // Each of the 2 outer calls starts an inner run over 4 items, giving 8. The outer workers are
  // still busy while they wait, so the inner runs must finish without them becoming free.
  run_workers(4, 2, [&](Interval, unsigned) {
    run_workers(4, 2,
                [&](Interval interval, unsigned) { inner += static_cast<int>(interval.Stop_before - interval.Start); });
  });
  EXPECT_EQ(inner.load(), 8);

  // Only the second worker throws. The exception has to be carried over to the calling thread,
  // since one that escapes a std::thread's function ends the process.
  EXPECT_THROW(run_workers(4, 2,
                           [](Interval, unsigned worker) {
                             if (worker == 1) throw std::runtime_error("task failed");
                           }),
               std::runtime_error);
}

}  // namespace
}  // namespace kavro
