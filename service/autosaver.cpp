// Autosaver: writes the autosave of a month on a thread of its own, after the month has answered.
#include "service/autosaver.h"

#include <algorithm>
#include <cstdio>

namespace kavro {

// stopping_ drops no queued save: serve leaves its loop only once waiting_ is empty, so the join
// lasts until the last one is written. If write was never called there is no thread to join.
Autosaver::~Autosaver() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void Autosaver::write(std::filesystem::path path, Save_contents contents) {
  {
    std::lock_guard lock(mutex_);
    // A save already being written has left waiting_, so a newer one for its file queues behind it
    // instead of replacing it.
    const auto same_file = std::ranges::find(waiting_, path, &std::pair<std::filesystem::path, Save_contents>::first);
    if (same_file != waiting_.end()) {
      same_file->second = std::move(contents);
    } else {
      waiting_.emplace_back(std::move(path), std::move(contents));
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { serve(); });
  }
  changed_.notify_all();
}

void Autosaver::fail_for_lack_of_memory() noexcept {
  std::fputs("autosave: the save could not be written: out of memory\n", stderr);
  std::lock_guard lock(mutex_);
  lacked_memory_ = true;
}

void Autosaver::wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return waiting_.empty() && !writing_; });
}

std::string Autosaver::take_error() {
  std::lock_guard lock(mutex_);
  return std::exchange(error_, {});
}

void Autosaver::serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return !waiting_.empty() || stopping_; });
    if (waiting_.empty()) return;  // stopping, with nothing left to write
    auto [path, contents] = std::move(waiting_.front());
    waiting_.pop_front();
    // Set under the same lock as the pop; otherwise wait could see an empty queue and return
    // before this save is on disk.
    writing_ = true;
    lock.unlock();
    // The lock is let go during the write, so write() can queue more meanwhile.
    const Status written = write_save(path, contents);
    if (!written) std::fprintf(stderr, "autosave: %s\n", written.error().c_str());
    lock.lock();
    if (!written) error_ = written.error();
    writing_ = false;
    changed_.notify_all();
  }
}

}  // namespace kavro
