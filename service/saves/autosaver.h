// Autosaver: writes the autosave of a month on a thread of its own, after the month has answered.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "service/saves/save_file.h"
#include "simulation/base/mutex.h"

namespace kavro {

// An autosave that could not be written: the game and month it was of, and why.
struct Autosave_failure {
  std::int64_t game_id = 0;  ///< the game the autosave belonged to
  std::int64_t month = -1;   ///< the game's Step it saved
  std::string problem;       ///< why it was not written
};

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

  // Writes `contents` to `path` soon; once written, the autosaves of the folder are pruned to the
  // newest `kept_games` games (see prune_autosaves).
  void write(std::filesystem::path path, Save_contents contents, std::int64_t kept_games);
  // Counts the autosave of `month` of game `game_id`, whose game could not be put into bytes for a
  // lack of memory, as a failed write. Allocates nothing, so it holds when memory is gone.
  void fail_for_lack_of_memory(std::int64_t game_id, std::int64_t month) noexcept;
  // Returns once nothing is being written or waits to be.
  void wait();
  // Why the last autosave that finished failed; empty when it was written (or none finished yet).
  std::string last_problem();
  // The failures that finished since the last call, oldest first.
  std::vector<Autosave_failure> take_failures();

 private:
  void serve();
  // The failure becomes the last problem and waits to be taken.
  void record(Autosave_failure failure) KAVRO_REQUIRES(mutex_);
  // Keeps a failure for a lack of memory without allocating (one at a time).
  void keep_memory_failure(std::int64_t game_id, std::int64_t month) noexcept KAVRO_REQUIRES(mutex_);
  // Records the failure keep_memory_failure kept, if any.
  void record_memory_failure() KAVRO_REQUIRES(mutex_);

  Mutex mutex_;
  std::condition_variable changed_;
  // An autosave handed over and not yet written.
  struct Pending {
    std::filesystem::path path;
    Save_contents contents;
    std::int64_t kept_games = 1;
  };
  std::deque<Pending> waiting_ KAVRO_GUARDED_BY(mutex_);
  bool writing_ KAVRO_GUARDED_BY(mutex_) = false;
  bool stopping_ KAVRO_GUARDED_BY(mutex_) = false;
  std::string last_problem_ KAVRO_GUARDED_BY(mutex_);                ///< of the last autosave that finished
  std::vector<Autosave_failure> failures_ KAVRO_GUARDED_BY(mutex_);  ///< not yet taken
  // The autosave that lacked memory, kept without allocating until the next call that may.
  std::int64_t memory_failure_game_ KAVRO_GUARDED_BY(mutex_) = 0;
  std::int64_t memory_failure_month_ KAVRO_GUARDED_BY(mutex_) = -1;
  bool lacked_memory_ KAVRO_GUARDED_BY(mutex_) = false;
  // Started with the first write; joined by the destructor, once no write can start another.
  std::thread thread_ KAVRO_GUARDED_BY(mutex_);
};

}  // namespace kavro
