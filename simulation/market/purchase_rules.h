// The purchase rules of the market, written once for customer records and packed customers.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "simulation/base/helper.h"
#include "simulation/base/lanes.h"
#include "simulation/base/random.h"
#include "simulation/market/population.h"
#include "simulation/records/customer.h"
#include "simulation/records/product.h"
#include "simulation/records/reports.h"
#include "simulation/records/rules.h"

namespace kavro::market {

// What one customer's rating of one offer adds to that company's statistics: one term per
// field of rating_fields, in that order.
using Rating = std::array<float, 8>;
inline constexpr std::array<float Purchasing_statistics::*, 8> rating_fields{
    &Purchasing_statistics::Avr_decision_factor, &Purchasing_statistics::Avr_purchasing_threshold,
    &Purchasing_statistics::Avr_quality_factor,  &Purchasing_statistics::Avr_durability_factor,
    &Purchasing_statistics::Avr_ecology_factor,  &Purchasing_statistics::Avr_price_factor,
    &Purchasing_statistics::Avr_coolness_factor, &Purchasing_statistics::Avr_bang_for_buck_factor};
// Where each of an offer's merits sits in a Rating; the first two places hold the decision factor
// and the threshold, which no merit is multiplied into.
enum Rating_term : std::size_t {
  quality_term = 2,
  durability_term,
  ecology_term,
  price_term,
  coolness_term,
  bang_for_buck_term
};

// Companies are rated side by side in blocks of this many, each term for the whole block at once.
// The last block is filled up with offers that nobody can buy.
inline constexpr std::size_t block_width = lanes::width;
static_assert(block_width == 4, "purchase fills a block's lanes one by one");
// The terms of a Rating for a block of companies: block[t][l] is term t of the block's company l.
using Block_rating = std::array<lanes::Floats, std::tuple_size_v<Rating>>;

// The blocks needed for `companies` offers.
inline std::size_t block_count(std::size_t companies) { return (companies + block_width - 1) / block_width; }

// What customers will pay this month and how their tastes differ. The defaults are the plain
// market: every price is compared with the month's average, any price is paid and customers who
// weigh offers alike choose alike.
struct Customer_terms {
  float price_level = 0;       ///< the price customers compare with; 0: the month's average
  float mean_merit = 0;        ///< the merit of the mean offer in the market
  float tolerance = 0;         ///< Price_tolerance; 0: customers pay any price
  float worth_elasticity = 0;  ///< Worth_elasticity
  float brand_taste = 0;       ///< Brand_taste; 0: customers have no tastes of their own
};

// The month's offers and the market conditions every customer sees.
struct Market {
  std::size_t companies = 0;  ///< offers, indexed like the company list
  // Per block, the offers' merits in the places of a Rating: a customer's preferences in the same
  // places multiply them term by term. Quality Q, durability D, ecology E, coolness C; the price
  // advantage (A - P) / A * 10, 0 when the reference price A is 0; quality per price Q / P, 0 when
  // the price P is 0. The reference is the month's average price, or the remembered price level
  // under the rules. The first two places stay 0: the decision factor and the threshold are no
  // merit times a preference.
  std::vector<Block_rating> merits;
  // Per block, each offer's price over its worth: a customer buys only where it is within reach
  // (see reach()). 0 everywhere when customers pay any price.
  std::vector<lanes::Floats> price_over_worth;
  std::vector<std::int64_t> durability_months;  ///< per offer: months a unit bought now lasts
  float economic_index = 0;                     ///< multiplies every decision factor
  float tolerance = 0;                          ///< Price_tolerance; 0: any price is paid
  float brand_taste = 0;                        ///< Brand_taste; 0: customers have no brand tastes
};

// The mean price of all offers, in single precision.
inline float average_price(std::span<const Offer> offers) {
  float sum = 0;
  for (const Offer& offer : offers) sum += offer.Price;
  return sum / static_cast<float>(offers.size());
}

// Whether customers remember a price level under the rules; otherwise they compare each month's
// prices with that month's average, as the plain market does.
inline bool remembers_price_level(const Rules& rules) {
  return rules.Price_level_memory > 0 || rules.Price_level_ceiling > 0;
}

// The price level customers remember this month, from last month's (0 before the first month)
// and the mean price of this month's offers. Customers learn what a product costs slowly: they
// keep Price_level_memory of last month's level, so one company's price moves it little. And
// they cannot pay more than their means allow: the level never passes Price_level_ceiling, so
// prices that rise together cannot carry it along without end.
inline float remembered_price_level(float last_month, float average, const Rules& rules) {
  const float last = last_month > 0 ? last_month : average;
  const float level = rules.Price_level_memory * last + (1 - rules.Price_level_memory) * average;
  return rules.Price_level_ceiling > 0 ? std::min(level, rules.Price_level_ceiling) : level;
}

// What customers see of an offer beside its price: its quality, ecology, coolness (promotion
// included) and a year of life counted as one step of quality.
inline float offer_merit(const Offer& offer) {
  const Product& p = offer.Product;
  return p.Quality_factor + p.Ecology_factor + p.Coolness_factor + static_cast<float>(p.Durabilty) / 12.0f;
}

// The mean merit of the offers in the market.
inline float mean_merit(std::span<const Offer> offers) {
  float sum = 0;
  for (const Offer& offer : offers) sum += offer_merit(offer);
  return sum / static_cast<float>(offers.size());
}

// What an offer is worth to customers: the price level, more for an offer better than the mean
// offer and less for a worse one. The Worth_elasticity-th power of the merits' ratio: twice the
// merits are worth less than twice the price at an elasticity below 1, so quality earns a
// premium but no price far above the market. An offer without merit is worth nothing.
inline float offer_worth(const Offer& offer, const Customer_terms& pay) {
  if (!(pay.mean_merit > 0)) return pay.price_level;
  const float merit = offer_merit(offer);
  return merit > 0 ? pay.price_level * std::pow(merit / pay.mean_merit, pay.worth_elasticity) : 0.0f;
}

// The highest price over worth a customer still pays: 1 + Price_tolerance / price preference.
// The more a customer weighs price, the closer to the offer's worth it stops buying; a customer
// who does not weigh price at all (a preference of 0 or less) pays any price, as every customer
// does when customers pay any price.
inline float reach(const Market& market, const Customer_profile& c) {
  return market.tolerance > 0 && c.Price_preference > 0 ? 1 + market.tolerance / c.Price_preference : INFINITY;
}

// A customer's key for its tastes: the bits of its preferences, which are independent random
// draws, so no two customers share a key but by chance and the key never changes.
inline std::uint32_t customer_key(const Customer_profile& c) {
  return std::bit_cast<std::uint32_t>(c.Quality_preference) ^
         (std::bit_cast<std::uint32_t>(c.Coolness_preference) * 0x9E3779B9u) ^
         std::rotl(std::bit_cast<std::uint32_t>(c.Price_preference), 16);
}

// A customer's own liking of the brands of a block of companies, from `first` on: between 0 and
// `spread`, fixed for each customer and company (a hash of the two) and alike on average for
// every company. Customers differ in taste, so offers that are close in merit and price share
// the market instead of the best one taking every customer until it is sold out.
inline lanes::Floats brand_taste(std::uint32_t key, std::size_t first, float spread) {
  using Words = std::uint32_t __attribute__((vector_size(lanes::width * sizeof(std::uint32_t))));
  const auto k = static_cast<std::uint32_t>(first);
  Words h = Words{k, k + 1, k + 2, k + 3} * 0x9E3779B9u ^ key;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return __builtin_convertvector(h >> 8, lanes::Floats) * (spread * 0x1p-24f);
}

// The terms of every offer that do not depend on the customer. A division by a price of 0
// gives a term of 0 instead of an infinity or not-a-number: the offer is then rated on its
// other merits and every figure of the month stays finite.
inline Market make_market(std::span<const Offer> offers, float average, float economic_index,
                          const Customer_terms& pay = {}) {
  Market market;
  market.companies = offers.size();
  market.economic_index = economic_index;
  market.tolerance = pay.tolerance;
  market.brand_taste = pay.brand_taste;
  market.merits.resize(block_count(offers.size()));
  market.price_over_worth.resize(block_count(offers.size()));
  const float reference = pay.price_level > 0 ? pay.price_level : average;
  for (std::size_t k = 0; k < offers.size(); ++k) {
    const Offer& offer = offers[k];
    const Product& p = offer.Product;
    Block_rating& merits = market.merits[k / block_width];
    const std::size_t l = k % block_width;
    merits[quality_term][l] = p.Quality_factor;
    merits[durability_term][l] = static_cast<float>(p.Durabilty);
    merits[ecology_term][l] = p.Ecology_factor;
    merits[price_term][l] = reference != 0 ? (reference - offer.Price) / reference * 10 : 0.0f;
    merits[coolness_term][l] = p.Coolness_factor;
    merits[bang_for_buck_term][l] = offer.Price != 0 ? p.Quality_factor / offer.Price : 0.0f;
    if (pay.tolerance > 0) {
      // A free offer is within everybody's reach; a priced one worth nothing within nobody's.
      const float worth = offer_worth(offer, pay);
      market.price_over_worth[k / block_width][l] = !(offer.Price > 0) ? 0.0f
                                                    : worth > 0        ? offer.Price / worth
                                                                       : INFINITY;
    }
    market.durability_months.push_back(p.Durabilty);
  }
  return market;
}

// The months left of an owned unit, in either form.
inline std::int64_t remaining(const Owned_product& unit) { return unit.Remaining_durabilty; }
inline std::int64_t remaining(const Packed_unit& unit) { return unit.remaining_durability; }
inline void set_remaining(Owned_product& unit, std::int64_t months) { unit.Remaining_durabilty = months; }
inline void set_remaining(Packed_unit& unit, std::int64_t months) { unit.remaining_durability = to_packed(months); }

// Units wear out at the start of the month: a unit with one month or less left is dropped,
// the others keep their order with one month less. Returns how many remain at the front.
template <class Unit>
std::size_t wear_out(std::span<Unit> units) {
  // Every unit is written at the front and kept only when it has months left: which units wear
  // out is as good as random, and a mispredicted jump per unit would cost more than the write.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit unit = units[i];
    const std::int64_t left = remaining(unit) - 1;
    units[kept] = unit;
    set_remaining(units[kept], left);
    kept += left > 0 ? 1 : 0;
  }
  return kept;
}

// round(factor, 1) for every lane of a block of single-precision factors, without a library call
// per company and customer. A float times 10 is exact in double precision (at most 27 significant
// bits), so below 2^30 adding one half to its size is exact too and truncating gives the nearest
// whole number with halves away from zero, as std::round does. Below 2^31 a whole number times 0.1
// gives the same float as divided by 10 (every one was compared), and a multiplication does not
// hold up the next block as a division does. The size is taken from the bits before widening and
// the sign put back after narrowing, a zero's too: neither changes a magnitude, and both roundings
// are symmetric about 0. A block with a larger or non-finite factor goes through round itself.
inline lanes::Floats round_to_tenth(lanes::Floats factors) {
  const auto bits = std::bit_cast<lanes::Mask>(factors);
  const lanes::Doubles size =
      __builtin_convertvector(std::bit_cast<lanes::Floats>(bits & INT32_MAX), lanes::Doubles) * 10.0;
  bool all_small = true;
  for (std::size_t l = 0; l < lanes::width; ++l) all_small = all_small && size[l] < 0x1p30;
  if (!all_small) {
    for (std::size_t l = 0; l < lanes::width; ++l)
      factors[l] = static_cast<float>(round(static_cast<double>(factors[l]), 1));
    return factors;
  }
  const lanes::Doubles whole =
      __builtin_convertvector(__builtin_convertvector(size + 0.5, lanes::Mask), lanes::Doubles);
  const lanes::Floats rounded_size = __builtin_convertvector(whole * 0.1, lanes::Floats);
  return std::bit_cast<lanes::Floats>(std::bit_cast<lanes::Mask>(rounded_size) | (bits & INT32_MIN));
}

// The same for one factor.
inline float round_to_tenth(float factor) { return round_to_tenth(lanes::Floats{factor})[0]; }

// Picks the best of factors already rounded to one decimal that is not below the threshold, a
// uniform draw among ties; -1 when none qualifies.
inline std::int64_t choose_rounded(std::span<const float> factors, float threshold, random::Stream& stream) {
  // Found without jumps: which offer is best differs from customer to customer, so a jump per
  // offer would often be mispredicted.
  float best = -INFINITY;
  for (const float factor : factors) {
    const float offered = factor >= threshold ? factor : -INFINITY;  // below it, as if not offered
    best = offered > best ? offered : best;
  }
  if (!(best >= threshold)) return -1;  // none qualifies; a factor equal to the best one now does
  std::uint64_t tied = 0;               // candidates with the best rounded factor, -0 and 0 alike
  std::size_t first_best = factors.size();
  for (std::size_t k = 0; k < factors.size(); ++k) {
    const bool candidate = factors[k] == best;
    first_best = std::min(first_best, candidate ? k : factors.size());
    tied += candidate ? 1 : 0;
  }
  if (tied == 1) return static_cast<std::int64_t>(first_best);
  // The position of the winner among the tied candidates, in company order.
  std::uint64_t position = stream.uniform_below(tied);
  for (std::size_t k = first_best;; ++k) {
    if (factors[k] == best && position-- == 0) return static_cast<std::int64_t>(k);
  }
}

// Rounds the factors to one decimal in place and picks the best one not below the threshold,
// a uniform draw among ties; -1 when none qualifies.
inline std::int64_t choose_product(std::span<float> factors, float threshold, random::Stream& stream) {
  for (float& factor : factors) factor = round_to_tenth(factor);
  return choose_rounded(factors, threshold, stream);
}

// Scratch space of one worker, reused for every customer.
struct Scratch {
  std::vector<float> factors;  ///< one rounded decision factor per company, the blocks' fill-up included
};

// One customer's month after wear-out: rate every offer in stock, choose, buy.
//  Customer_view: profile() -> const Customer_profile&, loyalty(k) (0 past the last company),
//                 owned(), add_units(company, months, n)
//  Stock:         available(k) (false past the last company), take(k, wanted) -> units granted
//  Statistics:    add_ratings(block, Block_rating, in_stock), add_demand(k, n), add_sold(k, n);
//                 a company out of stock or beyond the customer's reach has every term 0 in
//                 the block, and adds nothing;
//                 add_reasons(block, stocked, in_stock, eligible): per lane, whether the offer had
//                 stock, was also within reach, and was also rated at or above the threshold;
//                 add_choice(k, bought): the customer could buy offer k, chose it and took
//                 `bought` units; add_unserved(need): it found no offer it would buy
template <class Customer_view, class Stock, class Statistics>
void purchase(const Market& market, Stock& stock, Statistics& statistics, Customer_view& customer,
              random::Stream& stream, Scratch& scratch) {
  const Customer_profile& c = customer.profile();
  const std::size_t blocks = market.merits.size();
  scratch.factors.resize(blocks * block_width);
  const float reach_of_customer = reach(market, c);
  const std::uint32_t taste_key = market.brand_taste > 0 ? customer_key(c) : 0;
  Rating preferences{};
  preferences[quality_term] = c.Quality_preference;
  preferences[durability_term] = c.Durabilty_preference;
  preferences[ecology_term] = c.Ecology_preference;
  preferences[price_term] = c.Price_preference;
  preferences[coolness_term] = c.Coolness_preference;
  preferences[bang_for_buck_term] = c.Bang_for_buck_preference;
  for (std::size_t b = 0; b < blocks; ++b) {
    const std::size_t k = b * block_width;
    // The lanes are built from four values at once, not one by one through memory.
    const auto stocked = [&](std::size_t company) { return stock.available(company) ? -1 : 0; };
    // An offer priced beyond the customer's reach is passed over as if it were sold out.
    const lanes::Mask has_stock = lanes::Mask{stocked(k), stocked(k + 1), stocked(k + 2), stocked(k + 3)};
    const lanes::Mask in_stock = has_stock & (market.price_over_worth[b] <= reach_of_customer);
    if ((in_stock[0] | in_stock[1] | in_stock[2] | in_stock[3]) == 0) {
      // Late in a month whole blocks are sold out: nothing to rate, every factor 0.
      std::fill_n(scratch.factors.begin() + static_cast<std::ptrdiff_t>(k), block_width, 0.0f);
      statistics.add_reasons(b, has_stock, in_stock, in_stock);
      continue;
    }
    const lanes::Floats loyalty{customer.loyalty(k), customer.loyalty(k + 1), customer.loyalty(k + 2),
                                customer.loyalty(k + 3)};
    const Block_rating& merits = market.merits[b];
    Block_rating rating;
    for (std::size_t t = quality_term; t < rating.size(); ++t)
      rating[t] = lanes::keep(in_stock, merits[t] * preferences[t]);
    lanes::Floats factor =
        ((((rating[ecology_term] + rating[quality_term]) + rating[coolness_term]) + rating[price_term]) +
         rating[bang_for_buck_term]) +
        c.Brand_loyalty_factor * loyalty;
    if (market.brand_taste > 0) factor += brand_taste(taste_key, k, market.brand_taste);
    // A company without stock is not rated: its factor is 0.
    rating[0] = lanes::keep(in_stock, factor * market.economic_index);
    rating[1] = lanes::keep(in_stock, lanes::Floats{} + c.Purchashing_threshold);
    statistics.add_ratings(b, rating, in_stock);
    const lanes::Floats rounded = round_to_tenth(rating[0]);
    statistics.add_reasons(b, has_stock, in_stock, in_stock & (rounded >= c.Purchashing_threshold));
    for (std::size_t l = 0; l < block_width; ++l) scratch.factors[k + l] = rounded[l];
  }
  const std::int64_t chosen =
      choose_rounded(std::span(scratch.factors).first(market.companies), c.Purchashing_threshold, stream);
  // A customer who already owns its base need wants nothing more.
  const std::int64_t need = std::max<std::int64_t>(c.Base_need - customer.owned(), 0);
  if (chosen < 0) {
    statistics.add_unserved(need);
    return;
  }
  const auto k = static_cast<std::size_t>(chosen);
  // With a threshold of 0 or less an offer rated 0 because it could not be bought can still be
  // the best: such a choice buys nothing and leaves its reason as it was.
  const bool could_buy =
      stock.available(k) && market.price_over_worth[k / block_width][k % block_width] <= reach_of_customer;
  statistics.add_demand(k, need);
  const std::int64_t bought = stock.take(k, need);
  customer.add_units(chosen, market.durability_months[k], bought);
  statistics.add_sold(k, bought);
  if (could_buy) {
    statistics.add_choice(k, bought);
  } else {
    statistics.add_unserved(need);
  }
}

}  // namespace kavro::market
