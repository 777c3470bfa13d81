// The market's statistics: one chunk's sums, and the month's figures summed from them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>
#include <vector>

#include "simulation/market/population.h"
#include "simulation/market/purchase_rules.h"
#include "simulation/records/product.h"

namespace kavro {

// One chunk's statistics, in double precision so that millions of small additions do not lose
// the later customers; added together in chunk order, so the sums do not depend on the workers.
struct Chunk_statistics {
  /// Per block of companies, the sums of their ratings laid out as a Block_rating.
  std::vector<std::array<lanes::Doubles, std::tuple_size_v<market::Rating>>> rating_sums;
  std::vector<std::int64_t> demand, sold;  ///< per company
  std::int64_t missing = 0;                ///< Base_need minus the units owned after the month, summed over the chunk

  void clear(std::size_t companies) {
    rating_sums.assign(market::block_count(companies), {});
    demand.assign(companies, 0);
    sold.assign(companies, 0);
    missing = 0;
  }
  // Every lane is added, in stock or not: a company out of stock has 0 in every term, and +0
  // added to a sum that began at +0 leaves it as it was, bit for bit.
  void add_ratings(std::size_t block, const market::Block_rating& rating, lanes::Mask) {
    for (std::size_t t = 0; t < rating.size(); ++t)
      rating_sums[block][t] += __builtin_convertvector(rating[t], lanes::Doubles);
  }
  double rating_sum(std::size_t k, std::size_t t) const {
    return rating_sums[k / market::block_width][t][k % market::block_width];
  }
  void add_demand(std::size_t k, std::int64_t n) { demand[k] += n; }
  void add_sold(std::size_t k, std::int64_t n) { sold[k] += n; }
};

// A month's result with every figure 0, for `companies` companies and the market's total.
Economy_result zeroed_result(std::size_t companies);

// The month's result from the chunks' statistics, in chunk order: per company its units sold,
// demand, average ratings over all `customers` and its sales line at its offer's price; the
// market's total; the units missing. Leaves the price level 0.
Economy_result sum_statistics(std::span<const Chunk_statistics> chunks, std::span<const Offer> offers,
                              std::int64_t customers);

}  // namespace kavro
