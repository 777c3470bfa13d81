// Population: the consumers of a game, packed for a fast market and cheap snapshots.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>

#include "simulation/base/interval.h"
#include "simulation/base/packed_array.h"
#include "simulation/base/random.h"
#include "simulation/base/status.h"
#include "simulation/records/company.h"
#include "simulation/records/customer.h"
#include "simulation/records/external_factors.h"
#include "simulation/records/finance.h"
#include "simulation/records/list.h"
#include "simulation/records/market_research.h"
#include "simulation/records/reports.h"

namespace kavro {

// Customers per chunk. A chunk is the unit of the random streams and of the market's work, so
// its size is part of what a seed means: changing it changes every game a seed makes (and
// needs a new save format version).
inline constexpr std::int64_t customers_per_chunk = 1024;

// The number of chunks of a population of `customers`.
inline std::int64_t chunk_count(std::int64_t customers) {
  return customers > 0 ? (customers + customers_per_chunk - 1) / customers_per_chunk : 0;
}

// The customers of chunk `chunk` of a population of `customers`.
inline Interval chunk_customers(std::int64_t chunk, std::int64_t customers) {
  return {chunk * customers_per_chunk, std::min(customers, (chunk + 1) * customers_per_chunk)};
}

// What one market step hands back to the month.
struct [[nodiscard]] Economy_result {
  List<FinanceReportEntry> sales_entries;  ///< one "Products sold in stores" line per company
  List<Purchasing_statistics> statistics;  ///< one per company, then the whole market
  double missing_products = 0;             ///< the sum over all customers of Base_need minus the units they own
  Status status;                           ///< the error when the step could not run
  float price_level = 0;                   ///< the price level customers remembered; 0 when they remember none
  List<Customer_counts> customer_counts;   ///< one per company: why customers bought it or passed it over
  std::int64_t customers_unserved = 0;     ///< customers who found no offer they would buy
  std::int64_t units_unserved = 0;         ///< the units those customers were missing
};

// The part of a customer that never changes once the game is made.
struct Customer_profile {
  std::int64_t Base_need = 0;          ///< units the customer wants to own at once
  float Quality_preference = 0;        ///< weight of quality in the decision factor
  float Ecology_preference = 0;        ///< weight of ecology
  float Coolness_preference = 0;       ///< weight of coolness
  float Price_preference = 0;          ///< weight of the price advantage over the market average
  float Bang_for_buck_preference = 0;  ///< weight of quality per unit of price
  float Durabilty_preference = 0;      ///< weight of durability in the reported average
  float Purchashing_threshold = 0;     ///< lowest rounded decision factor at which it buys
  float Brand_loyalty_factor = 0;      ///< weight of the loyalties
};

// The unchanging part of a customer record.
Customer_profile profile_of(const Customer& customer);

// One owned unit, packed. Durabilities beyond the 32-bit range are held at its edge, which
// wears out identically within any game's length.
struct Packed_unit {
  std::int32_t company = 0;               ///< index of the company that sold it
  std::int32_t remaining_durability = 0;  ///< months of use left
};

// A company index or a number of months as a packed unit holds it: held at the 32-bit edges.
inline std::int32_t to_packed(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The unchanging data of every customer, shared by a population and all its copies.
struct Customer_profiles {
  Packed_array<Customer_profile> profiles;  ///< one per customer
  // Customer i's room for units is [unit_offsets[i], unit_offsets[i + 1]) of the unit array;
  // it holds at least Base_need units, the most the market ever lets a customer own.
  Packed_array<std::int64_t> unit_offsets;
  // Customer i's loyalty to company k is loyalties[i * company_count + k]. Empty when every
  // loyalty is 0, which is how every new game starts.
  Packed_array<float> loyalties;
  std::int64_t company_count = 0;  ///< loyalties per customer
};

// The consumers of one game. The unchanging profiles are shared between copies; each copy has
// its own owned units, so copying a population (the snapshot before a month) copies only the
// units, and assigning a copy back restores exactly what the customers owned.
class Population {
 public:
  // No customers.
  Population() = default;
  // Customers owning nothing yet, over the given profiles.
  explicit Population(std::shared_ptr<const Customer_profiles> profiles);
  // Packs customer records (one-customer tools and tests). Satisfaction is not kept: nothing
  // ever fills it.
  explicit Population(std::span<const Customer> customers);

  std::int64_t size() const { return profiles_ ? static_cast<std::int64_t>(profiles_->profiles.size()) : 0; }
  // Loyalties per customer: the number of companies the population was made for.
  std::int64_t company_count() const { return profiles_ ? profiles_->company_count : 0; }
  // Customer `index` as a record, with its owned units and loyalties.
  Customer customer(std::int64_t index) const;
  // The base need of customer `index`.
  std::int64_t customer_need(std::int64_t index) const {
    return profiles_->profiles[static_cast<std::size_t>(index)].Base_need;
  }
  // Units customer `index` owns.
  std::int64_t owned_count(std::int64_t index) const { return owned_count_[static_cast<std::size_t>(index)]; }
  // The sum over all customers of Base_need minus the units they own.
  double total_missing_products() const;
  // Bytes that a copy of the population duplicates (the owned units and their counts).
  std::size_t owned_bytes() const { return owned_count_.bytes() + units_.bytes(); }
  // Bytes of the shared profiles.
  std::size_t profile_bytes() const;

  // Units each customer owns, in customer order.
  std::span<const std::uint32_t> owned_counts() const { return owned_count_.span(); }
  // Customer `index`'s owned units.
  std::span<const Packed_unit> owned_units(std::int64_t index) const {
    const auto i = static_cast<std::size_t>(index);
    return {units_.data() + profiles_->unit_offsets[i], owned_count_[i]};
  }
  // Gives every customer `share` of its base need (rounded down) as units already owned, each
  // from a company drawn uniformly among `companies` and with 1 to `lifetime` months left, drawn
  // from the streams of `seed` for each chunk of customers: the same on any number of `workers`.
  void give_starting_units(double share, std::int64_t companies, std::int64_t lifetime, std::uint64_t seed,
                           unsigned workers = 0);
  // Puts back what every customer owns: `counts` per customer, then `companies` and `months`
  // of all their units in customer order. Fails, changing nothing, when the counts do not match
  // the population or a customer would own more than its room holds.
  [[nodiscard]] Status set_owned_units(std::span<const std::uint32_t> counts, std::span<const std::int32_t> companies,
                                       std::span<const std::int32_t> months);

  // One month of the consumer market: every customer wears out its units, rates every offer
  // and buys from at most one company. Changes only the owned units; never sells more than a
  // company's Items_in_storage. Customers buy in population order, each chunk of them drawing
  // from its own stream of `seed`: the month is the same whatever the number of `workers` that
  // run at once (0: one per logical processor). A bankrupt company has left the market; the
  // rules add promotion's appeal to each offer.
  Economy_result simulate_economy(const List<Company>& companies, External_factors factors, unsigned workers = 0,
                                  std::uint64_t seed = random::fresh_seed(), const Rules& rules = Rules{});

  // The demand for company `company`'s offer at each of `prices` in the coming month, every other
  // offer as it stands and on sale while its `stock` (per company) lasts: per price, the customers
  // who would choose it and the units they want after their units wear out. Read from at most
  // `most_customers` customers in runs spread over the population, in the market's buying order,
  // and scaled to the whole; ties are drawn from `seed`. The prices run on up to `workers`
  // workers at once (0: one per logical processor), the curve the same on any number. Changes
  // nothing.
  List<Demand_point> demand_at_prices(const List<Company>& companies, std::size_t company,
                                      std::span<const double> prices, std::span<const std::int64_t> stock,
                                      const External_factors& factors, const Rules& rules, std::int64_t most_customers,
                                      std::uint64_t seed, unsigned workers = 0) const;

  // The customers' average preferences: the weight the average customer gives each merit.
  const Market_weights& preference_means() const { return preference_means_; }

  friend bool operator==(const Population& a, const Population& b);

 private:
  friend class Market_chunks;  // the market's chunks buy into the packed units

  std::shared_ptr<const Customer_profiles> profiles_;
  Packed_array<std::uint32_t> owned_count_;  ///< units each customer owns
  Packed_array<Packed_unit> units_;          ///< every customer's units, in its room
  Market_weights preference_means_;          ///< from the profiles, when they are made
};

}  // namespace kavro
