// The market's chunks of customers as workers share them, and the stock each chunk runs with.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <optional>
#include <queue>
#include <span>
#include <vector>

#include "simulation/base/interval.h"
#include "simulation/base/mutex.h"
#include "simulation/market/chunk_sums.h"

namespace kavro {

// How a chunk runs with the stock it was given.
enum class Chunk_run {
  settled,      ///< the stock is certain: no company can run out within the chunk, or it is exact
  speculative,  ///< a company may run out within it, or be sold out before it: checked later
};

// A chunk handed to a worker: a fresh one, or one to run again from the owned counts it kept.
struct Chunk_work {
  std::int64_t chunk = 0;
  bool again = false;
};

// The month is the one a single worker going through the customers in order would give. A chunk
// in which no company can run out (nor in the unfinished chunks before it) runs with certain
// stock. One in which a company may run out runs at once too, as if every company still in stock
// had plenty, and is checked once the chunks before it are final. No worker ever waits for
// another: a chunk found wrong (a company sold out before it, or ran out within it) goes back
// into a queue that any worker takes from first, and whoever makes a chunk final moves the
// final line on. So the only chunks run twice are those around a company running out, and those
// run again side by side.
class Chunk_schedule {
 public:
  // `most_bought`: per chunk, the most its customers can buy before wear-out is counted (the
  // room they have for units). `workers`: how many take chunks.
  Chunk_schedule(std::span<const std::int64_t> stock, std::vector<std::int64_t> most_bought, unsigned workers);

  // More than any chunk can buy: a company that cannot run out within the chunk.
  static constexpr std::int64_t plenty = std::numeric_limits<std::int64_t>::max() / 4;

  // The next chunk for a worker, whose own run of fresh chunks is `claimed`: a chunk to run
  // again first, else a fresh one; waits only when neither is left but chunks are unfinished.
  // Empty once every chunk is final.
  std::optional<Chunk_work> next(Interval& claimed);

  // Fills `counters` with the stock the chunk runs with: 0 for a company sold out before it,
  // `plenty` for one that cannot run out within it (or, speculatively, may), and the exact stock
  // left when every chunk before it is final. `need_bound` (on a fresh chunk) tightens what the
  // chunk's customers can buy, now that their wear-out is counted.
  Chunk_run stock_for(std::int64_t chunk, std::optional<std::int64_t> need_bound, std::span<std::int64_t> counters);

  // Where a chunk run speculatively keeps the counts of units its customers owned before buying,
  // to run it again; empty until kept.
  std::vector<std::uint32_t>& kept_counts(std::int64_t chunk) { return kept_[static_cast<std::size_t>(chunk)]; }

  // Records the chunk's sales per company.
  void finish(std::int64_t chunk, std::span<const std::int64_t> sold);

 private:
  enum class State : std::uint8_t { running, ran_certain, ran_speculative, queued };

  Interval claim();
  std::int64_t most_left(std::int64_t chunk, std::size_t company) const KAVRO_REQUIRES(mutex_);
  bool likely_sold_out(std::int64_t chunk, std::size_t company, std::int64_t most_left) const KAVRO_REQUIRES(mutex_);
  bool sold_out_before(std::int64_t chunk) const KAVRO_REQUIRES(mutex_);
  bool stands(std::int64_t chunk) const KAVRO_REQUIRES(mutex_);
  void set_state(std::int64_t chunk, State state) KAVRO_REQUIRES(mutex_);
  void queue_again(std::int64_t chunk) KAVRO_REQUIRES(mutex_);
  void advance() KAVRO_REQUIRES(mutex_);
  void update_calm() KAVRO_REQUIRES(mutex_);
  std::size_t at(std::int64_t chunk, std::size_t company) const {
    return static_cast<std::size_t>(chunk) * companies_ + company;
  }

  // How many of the last final chunks tell how fast a company sells.
  static constexpr std::int64_t recent_chunks = 16;

  const std::size_t companies_;
  const std::int64_t chunks_;
  const unsigned workers_;
  std::atomic<std::int64_t> next_ = 0;            ///< the first chunk nobody has claimed
  std::atomic<std::int64_t> calm_before_ = 0;     ///< no company can run out in the chunks below it
  std::atomic<std::int64_t> queued_ = 0;          ///< how many chunks wait to run again
  std::vector<std::vector<std::uint32_t>> kept_;  ///< per chunk; touched only by who runs it

  Mutex mutex_;
  std::condition_variable changed_;  ///< a chunk was queued, or the last one became final
  /// per chunk; the room of its customers until counted
  std::vector<std::int64_t> need_bound_ KAVRO_GUARDED_BY(mutex_);
  /// per chunk, the room of the customers before it
  std::vector<std::int64_t> most_before_ KAVRO_GUARDED_BY(mutex_);
  std::vector<State> state_ KAVRO_GUARDED_BY(mutex_);         ///< per chunk
  std::vector<char> certain_ KAVRO_GUARDED_BY(mutex_);        ///< per chunk: its last run had certain stock
  std::vector<std::int64_t> given_ KAVRO_GUARDED_BY(mutex_);  ///< per chunk and company, the stock it last ran with
  std::vector<std::int64_t> sold_ KAVRO_GUARDED_BY(mutex_);   ///< per chunk and company
  Chunk_sums uncertain_bound_ KAVRO_GUARDED_BY(mutex_);       ///< the bound of every chunk not run with certain stock
  Chunk_sums in_flight_ KAVRO_GUARDED_BY(mutex_);             ///< 1 per chunk running or queued
  /// per company, what chunks run with certain stock sold
  std::vector<Chunk_sums> certain_sold_ KAVRO_GUARDED_BY(mutex_);
  /// per company, what chunks run speculatively sold
  std::vector<Chunk_sums> speculative_sold_ KAVRO_GUARDED_BY(mutex_);
  std::priority_queue<std::int64_t, std::vector<std::int64_t>, std::greater<>> again_ KAVRO_GUARDED_BY(mutex_);
  std::int64_t done_before_ KAVRO_GUARDED_BY(mutex_) = 0;    ///< every chunk below it is final
  std::vector<std::int64_t> left_ KAVRO_GUARDED_BY(mutex_);  ///< stock left after the chunks below done_before_
};

}  // namespace kavro
