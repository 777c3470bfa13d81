// Autosaver: writes the autosave of a month on a thread of its own, after the month has answered.
#include "service/saves/autosaver.h"

#include "service/saves/save_names.h"
#include "simulation/base/utf8_text.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace kavro {
namespace {

// Queues saves under the mutex and writes them on one thread, which lets go of the mutex while it
// compresses and writes, so callers can hand over more meanwhile. Each outcome is noted under the
// mutex again, where last_problem and take_failures pick it up. A lack of memory is kept in plain
// fields first and becomes a full failure record at a later call that can allocate.
constexpr const char* lacked_memory_text = "the save could not be written: out of memory";

}  // namespace

Autosaver::~Autosaver() {
  {
    Mutex_lock lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  // Joined after the lock is released, since serve needs the mutex to finish. Without any write
  // there is no thread to join.
  if (thread_.joinable()) thread_.join();
}

void Autosaver::write(std::filesystem::path path, Save_contents contents, std::int64_t kept_games) {
  {
    Mutex_lock lock(mutex_);
    // A replaced save keeps its place in the queue. One already being written has left the queue,
    // so a newer save for its file waits behind it.
    const auto same_file = std::ranges::find(waiting_, path, &Pending::path);
    if (same_file != waiting_.end()) {
      same_file->contents = std::move(contents);
      same_file->kept_games = kept_games;
    } else {
      waiting_.push_back({std::move(path), std::move(contents), kept_games});
    }
    // The new thread blocks on the mutex in serve until this scope ends.
    if (!thread_.joinable()) thread_ = std::thread([this] { serve(); });
  }
  changed_.notify_all();
}

void Autosaver::fail_for_lack_of_memory(std::int64_t game_id, std::int64_t month) noexcept {
  Mutex_lock lock(mutex_);
  keep_memory_failure(game_id, month);
}

void Autosaver::keep_memory_failure(std::int64_t game_id, std::int64_t month) noexcept {
  std::fprintf(stderr, "autosave: %s\n", lacked_memory_text);
  memory_failure_game_ = game_id;
  memory_failure_month_ = month;
  lacked_memory_ = true;
}

void Autosaver::wait() {
  Mutex_lock lock(mutex_);
  while (!waiting_.empty() || writing_) lock.wait(changed_);
}

std::string Autosaver::last_problem() {
  Mutex_lock lock(mutex_);
  record_memory_failure();
  return last_problem_;
}

std::vector<Autosave_failure> Autosaver::take_failures() {
  Mutex_lock lock(mutex_);
  record_memory_failure();
  return std::exchange(failures_, {});
}

void Autosaver::record(Autosave_failure failure) {
  last_problem_ = failure.problem;
  failures_.push_back(std::move(failure));
}

void Autosaver::record_memory_failure() {
  if (!lacked_memory_) return;
  record({memory_failure_game_, memory_failure_month_, lacked_memory_text});
  // Cleared only after record returns: if that throws for lack of memory, the failure stays kept
  // for the next call.
  lacked_memory_ = false;
}

void Autosaver::serve() {
  Mutex_lock lock(mutex_);
  for (;;) {
    while (waiting_.empty() && !stopping_) lock.wait(changed_);
    if (waiting_.empty()) return;  // stopping, with nothing left to write
    auto [path, contents, kept_games] = std::move(waiting_.front());
    waiting_.pop_front();
    // Set before the mutex is released, or wait() could see an empty queue and return while this
    // save is still being written.
    writing_ = true;
    lock.unlock();
    // Compressing needs memory too; this thread must never end the program for the lack of it.
    Status written;
    bool lacked_memory = false;
    try {
      written = write_save(path, contents);
      // Pruning follows a successful write only, so a failed one costs no older autosave.
      if (written) prune_autosaves(path.parent_path(), kept_games, contents.summary.Game_id);
    } catch (const std::bad_alloc&) {
      lacked_memory = true;
    }
    // The error names the saves folder, whose path may hold any bytes.
    if (!lacked_memory && !written) std::fprintf(stderr, "autosave: %s\n", trace_text(written.error()).c_str());
    lock.lock();
    try {
      record_memory_failure();  // an earlier failure is told first
      if (lacked_memory) {
        keep_memory_failure(contents.summary.Game_id, contents.summary.Month);
      } else if (written) {
        // Only the last problem is cleared; earlier failures stay in failures_ until taken.
        last_problem_.clear();
      } else {
        record({contents.summary.Game_id, contents.summary.Month, written.error()});
      }
    } catch (const std::bad_alloc&) {
      keep_memory_failure(contents.summary.Game_id, contents.summary.Month);
    }
    writing_ = false;
    changed_.notify_all();
  }
}

}  // namespace kavro
