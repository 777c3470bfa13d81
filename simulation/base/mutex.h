// Mutex and Mutex_lock: std::mutex and its lock as clang's thread-safety analysis understands them.
#pragma once

#include <condition_variable>
#include <mutex>

#include "simulation/base/thread_annotations.h"

namespace kavro {

// A std::mutex the analysis knows as a lock (the standard library's is not annotated), so the
// fields marked KAVRO_GUARDED_BY it are checked.
class KAVRO_CAPABILITY("mutex") Mutex {
 public:
  void lock() KAVRO_ACQUIRE() { mutex_.lock(); }
  void unlock() KAVRO_RELEASE() { mutex_.unlock(); }

 private:
  friend class Mutex_lock;
  std::mutex mutex_;
};

// Holds a Mutex from construction to destruction; it may let go of it for a while in between.
class KAVRO_SCOPED_CAPABILITY Mutex_lock {
 public:
  explicit Mutex_lock(Mutex& mutex) KAVRO_ACQUIRE(mutex) : lock_(mutex.mutex_) {}
  ~Mutex_lock() KAVRO_RELEASE() {}
  Mutex_lock(const Mutex_lock&) = delete;
  Mutex_lock& operator=(const Mutex_lock&) = delete;

  void unlock() KAVRO_RELEASE() { lock_.unlock(); }
  void lock() KAVRO_ACQUIRE() { lock_.lock(); }

  // Lets go of the mutex until `condition` is notified (or wakes spuriously), then holds it
  // again. Callers loop on what they wait for, in their own code, where the analysis sees that
  // the fields they read are read with the mutex held.
  void wait(std::condition_variable& condition) { condition.wait(lock_); }
  // The same, waking at `deadline` at the latest.
  template <class Time_point>
  void wait_until(std::condition_variable& condition, const Time_point& deadline) {
    condition.wait_until(lock_, deadline);
  }

 private:
  std::unique_lock<std::mutex> lock_;
};

}  // namespace kavro
