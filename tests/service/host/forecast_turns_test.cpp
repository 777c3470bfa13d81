// Forecasts per seat: one at a time, the newest request waiting behind it and taking the place of
// an older one that waits.
#include "service/host/forecast_turns.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace kavro {
namespace {

class ForecastTurnsTest : public testing::Test {
 protected:
  // Asks for seat's turn on a thread of its own; the future says whether it got it.
  std::future<bool> ask(std::int64_t seat) {
    return std::async(std::launch::async, [this, seat] {
      Mutex_lock lock(mutex_);
      return turns_.take(seat, mutex_);
    });
  }
  // Whether `seat` has a request waiting within a few seconds.
  bool comes_to_wait(std::int64_t seat) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < give_up) {
      {
        Mutex_lock lock(mutex_);
        if (turns_.waiting(seat) == 1) return true;
      }
      std::this_thread::yield();
    }
    return false;
  }
  void done(std::int64_t seat) {
    Mutex_lock lock(mutex_);
    turns_.done(seat);
  }

  Mutex mutex_;
  Forecast_turns turns_;
};

TEST_F(ForecastTurnsTest, TheNewestRequestWaitsAndReplacesAnOlderWaitingOne) {
  ASSERT_TRUE(ask(1).get()) << "the first forecast of a seat is made at once";
  ASSERT_TRUE(ask(2).get()) << "another seat does not wait for seat 1";

  std::future<bool> second = ask(1);
  ASSERT_TRUE(comes_to_wait(1)) << "a second request waits while the first is being made";
  std::future<bool> third = ask(1);
  EXPECT_FALSE(second.get()) << "the third request takes the waiting second one's place";
  ASSERT_TRUE(comes_to_wait(1)) << "and waits in its turn";

  done(1);
  EXPECT_TRUE(third.get());
  done(1);
  done(2);
  // Nothing is left waiting or running: the next request goes at once.
  EXPECT_TRUE(ask(1).get());
}

}  // namespace
}  // namespace kavro
