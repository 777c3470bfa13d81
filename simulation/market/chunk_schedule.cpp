// The market's chunk schedule: claims, the stock a chunk runs with, and the final line.
#include "simulation/market/chunk_schedule.h"

#include <algorithm>
#include <numeric>

namespace kavro {

Chunk_schedule::Chunk_schedule(std::span<const std::int64_t> stock, std::vector<std::int64_t> most_bought,
                               unsigned workers)
    : companies_(stock.size()),
      chunks_(std::ssize(most_bought)),
      workers_(std::max(workers, 1u)),
      kept_(most_bought.size()),
      need_bound_(std::move(most_bought)),
      most_before_(need_bound_.size() + 1, 0),
      state_(need_bound_.size(), State::running),
      certain_(need_bound_.size(), false),
      given_(need_bound_.size() * stock.size(), 0),
      sold_(need_bound_.size() * stock.size(), 0),
      uncertain_bound_(need_bound_),
      in_flight_(std::vector<std::int64_t>(need_bound_.size(), 1)),
      certain_sold_(stock.size(), Chunk_sums(std::vector<std::int64_t>(need_bound_.size(), 0))),
      speculative_sold_(certain_sold_),
      left_(stock.begin(), stock.end()) {
  std::partial_sum(need_bound_.begin(), need_bound_.end(), most_before_.begin() + 1);
  update_calm();
}

// Where no company can run out, a worker takes up to four neighbouring chunks at once, fewer
// towards the end so the workers finish together; near a company running out it takes one, so
// no chunk waits behind a neighbour held by the same worker.
Interval Chunk_schedule::claim() {
  std::int64_t first = next_.load(std::memory_order_relaxed);
  std::int64_t taken = 0;
  do {
    if (first >= chunks_) return {chunks_, chunks_};
    taken = std::clamp<std::int64_t>((chunks_ - first) / (4 * std::int64_t{workers_}), 1, 4);
    if (first + taken > calm_before_.load(std::memory_order_relaxed)) taken = 1;
  } while (!next_.compare_exchange_weak(first, first + taken, std::memory_order_relaxed));
  return {first, first + taken};
}

std::optional<Chunk_work> Chunk_schedule::next(Interval& claimed) {
  const auto take_queued = [&]() KAVRO_REQUIRES(mutex_) -> Chunk_work {
    const std::int64_t chunk = again_.top();
    again_.pop();
    queued_.fetch_sub(1, std::memory_order_relaxed);
    set_state(chunk, State::running);
    return {chunk, true};
  };
  if (queued_.load(std::memory_order_relaxed) > 0) {
    Mutex_lock lock(mutex_);
    if (!again_.empty()) return take_queued();
  }
  if (claimed.Start == claimed.Stop_before) claimed = claim();
  if (claimed.Start < claimed.Stop_before) return Chunk_work{claimed.Start++, false};
  // Every chunk is claimed: help with the chunks that must run again until all are final.
  Mutex_lock lock(mutex_);
  while (again_.empty() && done_before_ != chunks_) lock.wait(changed_);
  if (again_.empty()) return std::nullopt;
  return take_queued();
}

Chunk_run Chunk_schedule::stock_for(std::int64_t chunk, std::optional<std::int64_t> need_bound,
                                    std::span<std::int64_t> counters) {
  Mutex_lock lock(mutex_);
  const auto c = static_cast<std::size_t>(chunk);
  if (need_bound) {
    uncertain_bound_.add(chunk, *need_bound - need_bound_[c]);  // a running chunk is uncertain
    need_bound_[c] = *need_bound;
  }
  // The other unfinished chunks before this one can buy `pending` at most.
  const std::int64_t pending = uncertain_bound_.over(done_before_, chunk);
  bool certain = true;
  for (std::size_t k = 0; k < companies_; ++k) {
    const std::int64_t at_most = most_left(chunk, k);
    const bool sure = at_most <= 0 || at_most - pending - need_bound_[c] > 0;
    certain = certain && sure;
    counters[k] = at_most > 0 && (sure || !likely_sold_out(chunk, k, at_most)) ? plenty : 0;
  }
  if (!certain && done_before_ == chunk) {
    std::ranges::copy(left_, counters.begin());
    certain = true;
  }
  std::copy_n(counters.begin(), companies_, given_.begin() + static_cast<std::ptrdiff_t>(at(chunk, 0)));
  certain_[c] = certain ? 1 : 0;
  return certain ? Chunk_run::settled : Chunk_run::speculative;
}

// Where a company may or may not be sold out by the chunk's start, a guess that it has plenty,
// made for every chunk in flight, would be wrong for all of them once it sells out. So the guess
// counts what the unfinished chunks before sold when they ran, and what the last final chunks
// sold for those still running; it says sold out only with two chunks' sales to spare, since a
// chunk wrongly run as sold out is found only when it is the first unfinished one.
bool Chunk_schedule::likely_sold_out(std::int64_t chunk, std::size_t company, std::int64_t most_left) const {
  const std::int64_t window = std::min<std::int64_t>(done_before_, recent_chunks);
  if (window == 0) return false;
  std::int64_t recent = 0;
  for (std::int64_t j = done_before_ - window; j < done_before_; ++j) recent += sold_[at(j, company)];
  const std::int64_t expected = speculative_sold_[company].over(done_before_, chunk) * window +
                                in_flight_.over(done_before_, chunk) * recent;  // times window
  return most_left * window + 2 * recent < expected;
}

// Sales only lower the stock: the stock left less what the certain chunks before this one sold
// is the most a company can have left at the chunk's start.
std::int64_t Chunk_schedule::most_left(std::int64_t chunk, std::size_t company) const {
  return left_[company] - certain_sold_[company].over(done_before_, chunk);
}

// True when a company the chunk counted as in stock is sure to be sold out before it.
bool Chunk_schedule::sold_out_before(std::int64_t chunk) const {
  for (std::size_t k = 0; k < companies_; ++k) {
    if (given_[at(chunk, k)] == plenty && most_left(chunk, k) <= 0) return true;
  }
  return false;
}

// Once every chunk before it is final: true when every company counted as sold out was, and no
// company counted as having plenty ran out within the chunk.
bool Chunk_schedule::stands(std::int64_t chunk) const {
  for (std::size_t k = 0; k < companies_; ++k) {
    const std::int64_t given = given_[at(chunk, k)];
    if (given == 0 ? left_[k] > 0 : left_[k] <= sold_[at(chunk, k)]) return false;
  }
  return true;
}

// Moves a chunk to `state`, keeping the sums over chunks: a running or queued chunk is in flight
// and may buy up to its bound; one that ran speculatively may too, and what it sold is a guess;
// what one that ran with certain stock sold is sure.
void Chunk_schedule::set_state(std::int64_t chunk, State state) {
  const auto c = static_cast<std::size_t>(chunk);
  const auto count = [&](State counted, std::int64_t sign) KAVRO_REQUIRES(mutex_) {
    if (counted != State::ran_certain) uncertain_bound_.add(chunk, sign * need_bound_[c]);
    if (counted == State::running || counted == State::queued) in_flight_.add(chunk, sign);
    if (counted == State::running || counted == State::queued) return;
    std::vector<Chunk_sums>& sold = counted == State::ran_certain ? certain_sold_ : speculative_sold_;
    for (std::size_t k = 0; k < companies_; ++k) sold[k].add(chunk, sign * sold_[at(chunk, k)]);
  };
  count(state_[c], -1);
  state_[c] = state;
  count(state, 1);
}

void Chunk_schedule::queue_again(std::int64_t chunk) {
  set_state(chunk, State::queued);
  again_.push(chunk);
  queued_.fetch_add(1, std::memory_order_relaxed);
  changed_.notify_all();
}

void Chunk_schedule::finish(std::int64_t chunk, std::span<const std::int64_t> sold) {
  Mutex_lock lock(mutex_);
  // A running chunk's sales are in no sum yet.
  std::ranges::copy(sold, sold_.begin() + static_cast<std::ptrdiff_t>(at(chunk, 0)));
  if (certain_[static_cast<std::size_t>(chunk)]) {
    set_state(chunk, State::ran_certain);
  } else if (sold_out_before(chunk)) {
    queue_again(chunk);
    return;
  } else {
    set_state(chunk, State::ran_speculative);
  }
  if (chunk == done_before_) advance();
}

// Makes final every chunk from done_before_ on that has run and stands; queues again the first
// that does not, and every later one that counted on a company now sold out. The sums keep the
// final chunks: they are only ever asked about the chunks from done_before_ on.
void Chunk_schedule::advance() {
  bool sold_out = false;
  while (done_before_ < chunks_) {
    const State state = state_[static_cast<std::size_t>(done_before_)];
    if (state == State::ran_speculative && !stands(done_before_)) {
      queue_again(done_before_);
      break;
    }
    if (state != State::ran_certain && state != State::ran_speculative) break;
    for (std::size_t k = 0; k < companies_; ++k) {
      const std::int64_t before = left_[k];
      left_[k] -= sold_[at(done_before_, k)];
      sold_out = sold_out || (before > 0 && left_[k] <= 0);
    }
    ++done_before_;
  }
  if (sold_out) {
    const std::int64_t claimed = std::min(next_.load(std::memory_order_relaxed), chunks_);
    for (std::int64_t j = done_before_; j < claimed; ++j) {
      if (state_[static_cast<std::size_t>(j)] == State::ran_speculative && sold_out_before(j)) queue_again(j);
    }
  }
  update_calm();
  if (done_before_ == chunks_) changed_.notify_all();
}

// Moves calm_before_ to the end of the chunks in which no company can run out even if every
// unfinished chunk from done_before_ on sells all it can.
void Chunk_schedule::update_calm() {
  std::int64_t least_left = plenty;
  for (const std::int64_t left : left_) {
    if (left > 0) least_left = std::min(least_left, left);
  }
  // The chunks [done_before_, c) can buy most_before_[c] - most_before_[done_before_] at most.
  const std::int64_t most = most_before_[static_cast<std::size_t>(done_before_)] + least_left - 1;
  const auto beyond = std::upper_bound(most_before_.begin(), most_before_.end(), most);
  calm_before_.store(std::max<std::int64_t>(done_before_, beyond - most_before_.begin() - 1),
                     std::memory_order_relaxed);
}

}  // namespace kavro
