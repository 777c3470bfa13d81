// The consumer market of a month, run in parallel over the packed population.
#include "simulation/market/economy.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "simulation/base/duration_text.h"
#include "simulation/base/random.h"
#include "simulation/base/workers.h"
#include "simulation/market/chunk_schedule.h"
#include "simulation/market/month_market.h"
#include "simulation/market/population.h"
#include "simulation/market/purchase_rules.h"

namespace kavro {
namespace {

// ---- The customer record as the purchase rules see it ----

class Record_customer {
 public:
  explicit Record_customer(Customer& customer) : customer_(customer), profile_(profile_of(customer)) {}
  const Customer_profile& profile() const { return profile_; }
  float loyalty(std::size_t k) const { return k < customer_.Loyalties.size() ? customer_.Loyalties[k] : 0.0f; }
  std::int64_t owned() const { return static_cast<std::int64_t>(customer_.Owned_products.size()); }
  void add_units(std::int64_t company, std::int64_t months, std::int64_t count) {
    for (std::int64_t u = 0; u < count; ++u) customer_.Owned_products.push_back({company, months});
  }

 private:
  Customer& customer_;
  Customer_profile profile_;
};

// Stock counters that only one thread uses.
struct Plain_stock {
  std::span<std::int64_t> counters;
  bool available(std::size_t k) const { return k < counters.size() && counters[k] > 0; }
  std::int64_t take(std::size_t k, std::int64_t wanted) {
    const std::int64_t granted = std::clamp<std::int64_t>(counters[k], 0, wanted);
    counters[k] -= granted;
    return granted;
  }
};

// Statistics summed straight into the records.
struct Record_statistics {
  List<Purchasing_statistics>& list;
  void add_ratings(std::size_t block, const market::Block_rating& rating, lanes::Mask in_stock) {
    for (std::size_t l = 0; l < market::block_width; ++l) {
      if (in_stock[l] == 0) continue;
      Purchasing_statistics& company = list[block * market::block_width + l];
      for (std::size_t t = 0; t < rating.size(); ++t) company.*market::rating_fields[t] += rating[t][l];
    }
  }
  void add_demand(std::size_t k, std::int64_t n) { list[k].Product_demand += n; }
  void add_sold(std::size_t k, std::int64_t n) { list[k].Products_sold += n; }
  // One customer's record is bought for one at a time (tools and tests): its reasons count nothing.
  void add_reasons(std::size_t, lanes::Mask, lanes::Mask, lanes::Mask) {}
  void add_choice(std::size_t, std::int64_t) {}
  void add_unserved(std::int64_t) {}
};

// ---- The packed customer as the purchase rules see it ----

class Packed_customer {
 public:
  Packed_customer(const Customer_profile& profile, const float* loyalties, std::size_t companies, Packed_unit* room,
                  std::uint32_t& count)
      : profile_(profile), loyalties_(loyalties), companies_(companies), room_(room), count_(count) {}
  const Customer_profile& profile() const { return profile_; }
  float loyalty(std::size_t k) const { return loyalties_ != nullptr && k < companies_ ? loyalties_[k] : 0.0f; }
  std::int64_t owned() const { return count_; }
  void add_units(std::int64_t company, std::int64_t months, std::int64_t count) {
    const Packed_unit unit{to_packed(company), to_packed(months)};
    for (std::int64_t u = 0; u < count; ++u) room_[count_++] = unit;
  }

 private:
  const Customer_profile& profile_;
  const float* loyalties_;
  std::size_t companies_;
  Packed_unit* room_;
  std::uint32_t& count_;
};

// Per chunk, the room its customers have for units: more than they can buy in a month.
std::vector<std::int64_t> most_bought_per_chunk(std::span<const std::int64_t> unit_offsets, std::int64_t customers) {
  std::vector<std::int64_t> most(static_cast<std::size_t>(chunk_count(customers)));
  for (std::size_t chunk = 0; chunk < most.size(); ++chunk) {
    const Interval range = chunk_customers(static_cast<std::int64_t>(chunk), customers);
    most[chunk] =
        unit_offsets[static_cast<std::size_t>(range.Stop_before)] - unit_offsets[static_cast<std::size_t>(range.Start)];
  }
  return most;
}

// One chunk's statistics, in double precision so that millions of small additions do not lose
// the later customers; added together in chunk order, so the sums do not depend on the workers.
struct Chunk_statistics {
  /// Per block of companies, the sums of their ratings laid out as a Block_rating.
  std::vector<std::array<lanes::Doubles, std::tuple_size_v<market::Rating>>> rating_sums;
  std::vector<std::int64_t> demand, sold;  ///< per company
  std::int64_t missing = 0;                ///< Base_need minus the units owned after the month, summed over the chunk
  // Per block, the customers who found each offer without stock, out of reach and rated at or
  // above their threshold: as masks of -1 a lane, subtracted, so a chunk's 1,024 customers fit.
  std::vector<std::array<lanes::Mask, 3>> reasons;
  std::vector<std::int64_t> chose, bought;  ///< per company: customers who chose it, and of those who took units
  std::int64_t unserved = 0, unserved_units = 0;

  void clear(std::size_t companies) {
    rating_sums.assign(market::block_count(companies), {});
    demand.assign(companies, 0);
    sold.assign(companies, 0);
    missing = 0;
    reasons.assign(market::block_count(companies), {});
    chose.assign(companies, 0);
    bought.assign(companies, 0);
    unserved = unserved_units = 0;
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
  void add_reasons(std::size_t block, lanes::Mask stocked, lanes::Mask in_stock, lanes::Mask eligible) {
    std::array<lanes::Mask, 3>& counts = reasons[block];
    counts[0] -= ~stocked;
    counts[1] -= stocked & ~in_stock;
    counts[2] -= eligible;
  }
  void add_choice(std::size_t k, std::int64_t units) {
    chose[k] += 1;
    bought[k] += units > 0 ? 1 : 0;
  }
  void add_unserved(std::int64_t need) {
    unserved += 1;
    unserved_units += need;
  }
  // The chunk's customers by reason for company k, out of `customers`.
  Customer_counts counts(std::size_t k, std::int64_t customers) const {
    const std::array<lanes::Mask, 3>& lane = reasons[k / market::block_width];
    const std::size_t l = k % market::block_width;
    const std::int64_t eligible = lane[2][l];
    Customer_counts counted;
    counted.Sold_out = lane[0][l];
    counted.Above_price = lane[1][l];
    counted.Below_threshold = customers - counted.Sold_out - counted.Above_price - eligible;
    counted.Rated_first = chose[k];
    counted.Preferred_other = eligible - chose[k];
    counted.Bought = bought[k];
    return counted;
  }
};

// Adds the counts of one chunk to the month's.
void add_counts(Customer_counts& sum, const Customer_counts& part) {
  sum.Rated_first += part.Rated_first;
  sum.Bought += part.Bought;
  sum.Sold_out += part.Sold_out;
  sum.Above_price += part.Above_price;
  sum.Below_threshold += part.Below_threshold;
  sum.Preferred_other += part.Preferred_other;
}

Economy_result zeroed_result(std::size_t companies) {
  return {List<FinanceReportEntry>(std::vector<FinanceReportEntry>(companies)),
          List<Purchasing_statistics>(std::vector<Purchasing_statistics>(companies + 1)),
          0,
          Status{},
          0,
          List<Customer_counts>(std::vector<Customer_counts>(companies))};
}

FinanceReportEntry sales_entry(std::int64_t sold, float price) {
  FinanceReportEntry entry;
  entry.Name = "Products sold in stores";
  entry.Group = group_value(Finance_entry_group::sales);
  entry.Info = std::to_string(sold) + " products were sold in strores";
  entry.Cash_cost = true;
  // The price is cut to whole money units first: 99.9 earns 99 per unit.
  entry.Value = static_cast<double>(sold) * std::trunc(static_cast<double>(price));
  return entry;
}

}  // namespace

float promotion_appeal(float promotion_strength, const Rules& rules) {
  // Promotion makes an offer look more attractive, as its coolness does, with diminishing
  // returns: each doubling of the strength adds about the same appeal.
  if (rules.Promotion_appeal == 0 || !(promotion_strength > 0)) return 0.0f;
  return rules.Promotion_appeal * std::log1p(promotion_strength / rules.Promotion_reference);
}

Customer calculate_purchase(const List<Offer>& offers, float average_price, std::span<std::int64_t> stock,
                            List<Purchasing_statistics>& statistics, Customer customer,
                            const External_factors& factors) {
  const market::Market market = market::make_market(offers.items(), average_price, factors.Economic_situation_index);
  Plain_stock plain{stock};
  Record_statistics sums{statistics};
  Record_customer view(customer);
  market::Scratch scratch;
  market::purchase(market, plain, sums, view, random::thread_stream(), scratch);
  return customer;
}

std::int64_t choose_product(List<float>& factors, float threshold) {
  return market::choose_product(factors.items(), threshold, random::thread_stream());
}

void wear_out(Customer& customer) {
  std::vector<Owned_product>& units = customer.Owned_products.items();
  units.resize(market::wear_out(std::span<Owned_product>(units)));
}

Economy_result Population::simulate_economy(const List<Company>& companies, External_factors factors, unsigned workers,
                                            std::uint64_t seed, const Rules& rules) {
  const std::size_t company_count = companies.size();
  const std::int64_t customers = size();
  const std::vector<Offer> offers = offers_as_seen(companies, rules);
  std::vector<std::int64_t> stock(company_count);
  // A bankrupt company sells nothing more: without stock it is not rated.
  for (std::size_t k = 0; k < company_count; ++k) stock[k] = companies[k].Bankrupt ? 0 : companies[k].Items_in_storage;
  if (!(factors.Economic_situation_index > 0)) {
    Economy_result result = zeroed_result(company_count);
    result.status = error("economic_situation_index cannot be 0");
    return result;
  }
  const Month_market month = month_market(companies, offers, factors, rules);
  const market::Market& market = month.market;
  const auto started = std::chrono::steady_clock::now();

  const std::int64_t chunks = chunk_count(customers);
  // A worker that gets only a few chunks costs more in hand-offs than it brings.
  constexpr std::int64_t least_chunks_per_worker = 8;
  workers = static_cast<unsigned>(
      std::min<std::int64_t>(workers_or_all(workers), std::max<std::int64_t>(chunks / least_chunks_per_worker, 1)));
  std::vector<Chunk_statistics> chunk_statistics(static_cast<std::size_t>(chunks));
  Chunk_schedule schedule(
      stock, profiles_ ? most_bought_per_chunk(profiles_->unit_offsets.span(), customers) : std::vector<std::int64_t>{},
      workers);
  const float* loyalties = profiles_ && profiles_->loyalties.size() != 0 ? profiles_->loyalties.data() : nullptr;
  const auto loyalty_stride = static_cast<std::size_t>(this->company_count());

  run_workers(workers, workers, [&](Interval, unsigned) {
    market::Scratch scratch;
    // The stock of the blocks' fill-up stays 0: nobody can buy there.
    std::vector<std::int64_t> padded_counters(market::block_count(company_count) * market::block_width);
    const std::span<std::int64_t> counters = std::span(padded_counters).first(company_count);
    Interval claimed{0, 0};
    while (const std::optional<Chunk_work> work = schedule.next(claimed)) {
      const std::int64_t chunk = work->chunk;
      const Interval range = chunk_customers(chunk, customers);
      std::vector<std::uint32_t>& kept = schedule.kept_counts(chunk);
      std::optional<std::int64_t> need_bound;
      if (work->again) {
        // Buying only adds units behind those owned, so the owned counts restore the chunk.
        std::ranges::copy(kept, owned_count_.data() + range.Start);
      } else {
        // Wear-out first: it tells how many units the chunk's customers can buy at most.
        need_bound = 0;
        for (std::int64_t i = range.Start; i < range.Stop_before; ++i) {
          const auto c = static_cast<std::size_t>(i);
          std::uint32_t& owned = owned_count_[c];
          owned = static_cast<std::uint32_t>(
              market::wear_out(std::span<Packed_unit>(units_.data() + profiles_->unit_offsets[c], owned)));
          *need_bound += std::max<std::int64_t>(profiles_->profiles[c].Base_need - owned, 0);
        }
      }
      if (schedule.stock_for(chunk, need_bound, counters) == Chunk_run::speculative && kept.empty()) {
        kept.assign(owned_count_.data() + range.Start, owned_count_.data() + range.Stop_before);
      }
      Chunk_statistics& statistics = chunk_statistics[static_cast<std::size_t>(chunk)];
      Plain_stock chunk_stock{padded_counters};
      statistics.clear(company_count);
      std::int64_t missing = 0;
      random::Stream stream(random::stream_seed(seed, random::Purpose::market, 0, static_cast<std::uint64_t>(chunk)));
      for (std::int64_t i = range.Start; i < range.Stop_before; ++i) {
        const auto c = static_cast<std::size_t>(i);
        Packed_customer customer(profiles_->profiles[c], loyalties ? loyalties + c * loyalty_stride : nullptr,
                                 loyalty_stride, units_.data() + profiles_->unit_offsets[c], owned_count_[c]);
        market::purchase(market, chunk_stock, statistics, customer, stream, scratch);
        // Counted here while the customer is in the cache; a pass of its own would read the
        // whole population again.
        missing += profiles_->profiles[c].Base_need - owned_count_[c];
      }
      statistics.missing = missing;
      schedule.finish(chunk, statistics.sold);
    }
  });
  std::fprintf(stderr, "#### Time to calculate:  %s\n",
               duration_text(std::chrono::steady_clock::now() - started).c_str());

  Economy_result result = zeroed_result(company_count);
  result.price_level = month.price_level;
  std::int64_t missing = 0;
  for (const Chunk_statistics& part : chunk_statistics) {
    missing += part.missing;
    result.customers_unserved += part.unserved;
    result.units_unserved += part.unserved_units;
  }
  result.missing_products = static_cast<double>(missing);
  Purchasing_statistics& total = result.statistics[company_count];
  for (std::size_t k = 0; k < company_count; ++k) {
    Purchasing_statistics& s = result.statistics[k];
    std::array<double, std::tuple_size_v<market::Rating>> sums{};
    for (std::size_t chunk = 0; chunk < chunk_statistics.size(); ++chunk) {
      const Chunk_statistics& part = chunk_statistics[chunk];
      s.Products_sold += part.sold[k];
      s.Product_demand += part.demand[k];
      for (std::size_t t = 0; t < sums.size(); ++t) sums[t] += part.rating_sum(k, t);
      const Interval range = chunk_customers(static_cast<std::int64_t>(chunk), customers);
      add_counts(result.customer_counts[k], part.counts(k, range.Stop_before - range.Start));
    }
    total.Products_sold += s.Products_sold;
    total.Product_demand += s.Product_demand;
    for (std::size_t t = 0; t < market::rating_fields.size(); ++t) {
      // Averages over the whole population, also over customers who found the stock gone.
      s.*market::rating_fields[t] = customers > 0 ? static_cast<float>(sums[t] / static_cast<double>(customers)) : 0.0f;
      total.*market::rating_fields[t] += s.*market::rating_fields[t];
    }
    result.sales_entries[k] = sales_entry(s.Products_sold, companies[k].Offer.Price);
  }
  // The market's averages are the plain mean of the companies' averages.
  if (company_count > 0) {
    for (float Purchasing_statistics::* field : market::rating_fields)
      total.*field /= static_cast<float>(company_count);
  }
  return result;
}

}  // namespace kavro
