// A small persistent thread pool that runs the tasks of run_workers.
#include "simulation/base/workers.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "simulation/base/fatal.h"
#include "simulation/base/helper.h"
#include "simulation/base/mutex.h"

namespace kavro {
namespace {

// One call of run_workers: its intervals, which are claimed and which still run. Its counts and
// error are read and written with the pool's mutex held.
struct Job {
  const std::function<void(Interval, unsigned)>* task = nullptr;
  std::vector<Interval> intervals;
  std::size_t next = 0;        ///< first interval no thread has claimed
  std::size_t unfinished = 0;  ///< intervals claimed or not that have not finished
  std::exception_ptr error;    ///< the first exception a task threw
  std::condition_variable done;
};

// Threads that wait for jobs. It grows to the largest number of workers asked for and lives
// until the process ends (it is never destroyed, so a process that exits from anywhere does
// not wait for it).
class Pool {
 public:
  void run(Job& job) {
    Mutex_lock lock(mutex_);
    grow(job.intervals.size() - 1);
    queue_.push_back(&job);
    work_.notify_all();
    // The caller works on its own job too, so a job always finishes even when every pool
    // thread is busy (also when a task itself calls run_workers).
    while (job.next < job.intervals.size()) run_one(job);
    while (job.unfinished != 0) lock.wait(job.done);
  }

 private:
  void grow(std::size_t wanted) KAVRO_REQUIRES(mutex_) {
    while (threads_ < wanted) {
      std::thread([this] { serve(); }).detach();
      ++threads_;
    }
  }

  void serve() {
    Mutex_lock lock(mutex_);
    for (;;) {
      while (queue_.empty()) lock.wait(work_);
      run_one(*queue_.front());
    }
  }

  // Claims the job's next interval, runs it without the lock and records that it finished.
  void run_one(Job& job) KAVRO_REQUIRES(mutex_) {
    const std::size_t index = job.next++;
    if (job.next == job.intervals.size()) std::erase(queue_, &job);
    mutex_.unlock();
    std::exception_ptr error;
    try {
      (*job.task)(job.intervals[index], static_cast<unsigned>(index));
    } catch (...) {
      error = std::current_exception();
    }
    mutex_.lock();
    if (error && !job.error) job.error = error;
    if (--job.unfinished == 0) job.done.notify_all();
  }

  Mutex mutex_;
  std::condition_variable work_;
  std::deque<Job*> queue_ KAVRO_GUARDED_BY(mutex_);  ///< jobs with intervals no thread has claimed
  std::size_t threads_ KAVRO_GUARDED_BY(mutex_) = 0;
};

Pool& pool() {
  static Pool* const instance = new Pool;
  return *instance;
}

}  // namespace

std::expected<unsigned, std::string> workers_from_setting(std::optional<std::string_view> value, unsigned processors) {
  if (!value) return std::max(processors, 1u);
  unsigned workers = 0;
  const auto [end, problem] = std::from_chars(value->data(), value->data() + value->size(), workers);
  if (problem != std::errc{} || end != value->data() + value->size() || workers < 1 || workers > most_workers) {
    return std::unexpected("KAVRO_WORKERS must be a whole number from 1 to " + std::to_string(most_workers) +
                           ", not \"" + std::string(*value) + "\"");
  }
  return workers;
}

unsigned worker_count() {
  static const unsigned count = [] {
    const char* setting = std::getenv("KAVRO_WORKERS");
    const auto workers = workers_from_setting(setting ? std::optional<std::string_view>(setting) : std::nullopt,
                                              platform::processor_count());
    if (!workers) fatal(workers.error());
    return *workers;
  }();
  return count;
}

void run_workers(std::int64_t count, unsigned workers, const std::function<void(Interval, unsigned worker)>& task) {
  Job job;
  job.task = &task;
  job.intervals = split_load(count, std::clamp<std::int64_t>(workers, 1, std::max<std::int64_t>(count, 1)));
  job.unfinished = job.intervals.size();
  if (job.intervals.size() == 1) {
    task(job.intervals[0], 0);
    return;
  }
  pool().run(job);
  if (job.error) std::rethrow_exception(job.error);
}

}  // namespace kavro
