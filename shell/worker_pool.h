// Worker_pool: a fixed number of threads that run queued jobs in order of arrival.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

#include "simulation/base/mutex.h"

namespace kavro {

// A Worker_pool runs jobs on a fixed set of threads, so a burst of work can never start a thread per job.
// Jobs queued before shutdown() all run; the destructor shuts down and joins the threads.
class Worker_pool {
 public:
  explicit Worker_pool(std::size_t threads);
  ~Worker_pool();
  Worker_pool(const Worker_pool&) = delete;
  Worker_pool& operator=(const Worker_pool&) = delete;

  // Queues a job; false (and the job dropped) once the pool is shutting down.
  bool post(std::function<void()> job);
  // Lets the queued jobs finish, then joins the threads. Idempotent.
  void shutdown();

 private:
  void work();

  Mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_ KAVRO_GUARDED_BY(mutex_);
  bool stopping_ KAVRO_GUARDED_BY(mutex_) = false;
  std::vector<std::thread> threads_;  ///< started by the constructor; joined by shutdown() only
};

}  // namespace kavro
