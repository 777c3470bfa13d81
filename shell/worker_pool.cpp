// Worker_pool: the threads' loop, posting and shutting down.
#include "shell/worker_pool.h"

namespace kavro {

// Each thread sleeps on wake_ until a job is queued or stopping_ is set, and leaves only when
// stopping with an empty queue, which is how shutdown() can join after the last job.
Worker_pool::Worker_pool(std::size_t threads) {
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

Worker_pool::~Worker_pool() { shutdown(); }

bool Worker_pool::post(std::function<void()> job) {
  {
    Mutex_lock lock(mutex_);
    if (stopping_) return false;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
  return true;
}

void Worker_pool::shutdown() {
  {
    Mutex_lock lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_)
    if (thread.joinable()) thread.join();
}

void Worker_pool::work() {
  for (;;) {
    std::function<void()> job;
    {
      Mutex_lock lock(mutex_);
      while (!stopping_ && jobs_.empty()) lock.wait(wake_);
      if (jobs_.empty()) return;  // stopping, and nothing left to run
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs without mutex_, so other threads can take jobs meanwhile and the job itself may call
    // post().
    job();
  }
}

}  // namespace kavro
