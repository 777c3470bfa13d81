// Autosaver: writes the autosave of a month on a thread of its own, after the month has answered.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "service/save_file.h"

namespace kavro {

// Compresses and writes saves one at a time, in order, away from the service lock. A save handed
// over while another one for the same file waits replaces it, so at most one save per file
// waits (the three slots of a game, whatever the pace of play).
class Autosaver {
 public:
  Autosaver() = default;
  Autosaver(const Autosaver&) = delete;
  Autosaver& operator=(const Autosaver&) = delete;
  // Finishes the write that runs and the one that waits.
  ~Autosaver();

  // Writes `contents` to `path` soon.
  void write(std::filesystem::path path, Save_contents contents);
  // Counts an autosave whose game could not be put into bytes for a lack of memory as a failed
  // write. Allocates nothing, so it holds when memory is gone.
  void fail_for_lack_of_memory() noexcept;
  // Returns once nothing is being written or waits to be.
  void wait();
  // The error of the last write that failed since the last call, or an empty text.
  std::string take_error();

 private:
  void serve();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::pair<std::filesystem::path, Save_contents>> waiting_;
  bool writing_ = false;
  bool stopping_ = false;
  std::string error_;
  bool lacked_memory_ = false;  ///< the last autosave failed before its write, for a lack of memory
  std::thread thread_;  ///< started with the first write
};

}  // namespace kavro
