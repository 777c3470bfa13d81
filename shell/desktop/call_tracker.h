// Call_tracker: counts the calls still running on their threads, so the shell can wait for them.
#pragma once

#include <condition_variable>
#include <mutex>

namespace kavro {

class Call_tracker {
 public:
  // A call started.
  void begin() {
    std::lock_guard lock(mutex_);
    ++running_;
  }
  // A call finished with App and has handed its answer on.
  void end() {
    std::lock_guard lock(mutex_);
    if (--running_ == 0) idle_.notify_all();
  }
  // Blocks until no call is running.
  void wait_until_idle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return running_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable idle_;
  int running_ = 0;  // guarded by mutex_
};

}  // namespace kavro
