// The month's market over the population's chunks: the schedule hands chunks to the workers, each
// chunk wears out its customers' units and lets them buy.
#include "simulation/market/market_chunks.h"

#include <algorithm>
#include <optional>

#include "simulation/base/random.h"
#include "simulation/base/workers.h"
#include "simulation/market/chunk_schedule.h"
#include "simulation/market/customer_views.h"

namespace kavro {

// The chunks of one population's month; sees the population's packed customers.
class Market_chunks {
 public:
  Market_chunks(Population& population, const market::Market& market, std::uint64_t seed)
      : population_(population),
        profiles_(*population.profiles_),
        market_(market),
        seed_(seed),
        customers_(population.size()),
        companies_(market.companies),
        loyalty_stride_(static_cast<std::size_t>(population.company_count())),
        loyalties_(profiles_.loyalties.size() != 0 ? profiles_.loyalties.data() : nullptr) {}

  // Per chunk, the room its customers have for units: more than they can buy in a month.
  std::vector<std::int64_t> most_bought_per_chunk() const {
    std::vector<std::int64_t> most(static_cast<std::size_t>(chunk_count(customers_)));
    for (std::size_t chunk = 0; chunk < most.size(); ++chunk) {
      const Interval range = chunk_customers(static_cast<std::int64_t>(chunk), customers_);
      most[chunk] = profiles_.unit_offsets[static_cast<std::size_t>(range.Stop_before)] -
                    profiles_.unit_offsets[static_cast<std::size_t>(range.Start)];
    }
    return most;
  }

  // One worker: takes chunks from the schedule until none is left.
  void work(Chunk_schedule& schedule, std::span<Chunk_statistics> statistics) {
    market::Scratch scratch;
    // The stock of the blocks' fill-up stays 0: nobody can buy there.
    std::vector<std::int64_t> padded_counters(market::block_count(companies_) * market::block_width);
    const std::span<std::int64_t> counters = std::span(padded_counters).first(companies_);
    Interval claimed{0, 0};
    while (const std::optional<Chunk_work> work = schedule.next(claimed)) {
      const std::int64_t chunk = work->chunk;
      const Interval range = chunk_customers(chunk, customers_);
      std::vector<std::uint32_t>& kept = schedule.kept_counts(chunk);
      std::optional<std::int64_t> need_bound;
      if (work->again) {
        // Buying only adds units behind those owned, so the owned counts restore the chunk.
        std::ranges::copy(kept, population_.owned_count_.data() + range.Start);
      } else {
        need_bound = wear_out(range);
      }
      if (schedule.stock_for(chunk, need_bound, counters) == Chunk_run::speculative && kept.empty()) {
        kept.assign(population_.owned_count_.data() + range.Start, population_.owned_count_.data() + range.Stop_before);
      }
      Chunk_statistics& chunk_statistics = statistics[static_cast<std::size_t>(chunk)];
      Plain_stock chunk_stock{padded_counters};
      buy(chunk, range, chunk_stock, scratch, chunk_statistics);
      schedule.finish(chunk, chunk_statistics.sold);
    }
  }

 private:
  // Wears out the units of the customers in `range`; returns how many units they can buy at most.
  std::int64_t wear_out(Interval range) {
    std::int64_t need_bound = 0;
    for (std::int64_t i = range.Start; i < range.Stop_before; ++i) {
      const auto c = static_cast<std::size_t>(i);
      std::uint32_t& owned = population_.owned_count_[c];
      owned = static_cast<std::uint32_t>(
          market::wear_out(std::span<Packed_unit>(population_.units_.data() + profiles_.unit_offsets[c], owned)));
      need_bound += std::max<std::int64_t>(profiles_.profiles[c].Base_need - owned, 0);
    }
    return need_bound;
  }

  // Lets the customers of `range` buy from `stock`, in order, into `statistics`. Flattened: the
  // purchase rules belong inside this loop, and GCC would otherwise call them once per customer.
  [[gnu::flatten]] void buy(std::int64_t chunk, Interval range, Plain_stock& stock, market::Scratch& scratch,
                            Chunk_statistics& statistics) {
    statistics.clear(companies_);
    std::int64_t missing = 0;
    random::Stream stream(random::stream_seed(seed_, random::Purpose::market, 0, static_cast<std::uint64_t>(chunk)));
    for (std::int64_t i = range.Start; i < range.Stop_before; ++i) {
      const auto c = static_cast<std::size_t>(i);
      Packed_customer customer(profiles_.profiles[c], loyalties_ ? loyalties_ + c * loyalty_stride_ : nullptr,
                               loyalty_stride_, population_.units_.data() + profiles_.unit_offsets[c],
                               population_.owned_count_[c]);
      market::purchase(market_, stock, statistics, customer, stream, scratch);
      // Counted here while the customer is in the cache; a pass of its own would read the
      // whole population again.
      missing += profiles_.profiles[c].Base_need - population_.owned_count_[c];
    }
    statistics.missing = missing;
  }

  Population& population_;
  const Customer_profiles& profiles_;
  const market::Market& market_;
  std::uint64_t seed_;
  std::int64_t customers_;
  std::size_t companies_;
  std::size_t loyalty_stride_;
  const float* loyalties_;
};

std::vector<Chunk_statistics> run_market_chunks(Population& population, const market::Market& market,
                                                std::span<const std::int64_t> stock, unsigned workers,
                                                std::uint64_t seed) {
  const std::int64_t chunks = chunk_count(population.size());
  std::vector<Chunk_statistics> statistics(static_cast<std::size_t>(chunks));
  if (chunks == 0) return statistics;
  // A worker that gets only a few chunks costs more in hand-offs than it brings.
  constexpr std::int64_t least_chunks_per_worker = 8;
  workers = static_cast<unsigned>(
      std::min<std::int64_t>(workers_or_all(workers), std::max<std::int64_t>(chunks / least_chunks_per_worker, 1)));
  Market_chunks run(population, market, seed);
  Chunk_schedule schedule(stock, run.most_bought_per_chunk(), workers);
  run_workers(workers, workers, [&](Interval, unsigned) { run.work(schedule, statistics); });
  return statistics;
}

}  // namespace kavro
