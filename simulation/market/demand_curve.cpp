// The demand for one offer at other prices, read from a sample of the customers as they stand.
#include <algorithm>
#include <cmath>
#include <vector>

#include "simulation/base/workers.h"
#include "simulation/market/month_offers.h"
#include "simulation/market/population.h"
#include "simulation/market/purchase_rules.h"

namespace kavro {
namespace {

// A sampled customer as the coming month would meet it, after its units wore out; buying adds
// nothing to it, so the population stays as it is. Copied out of the population once, so that the
// prices after the first read it from a small, compact list.
struct Sample {
  Customer_profile profile;
  std::int64_t owned = 0;     ///< units it owns after the month's wear-out
  std::size_t loyalties = 0;  ///< where its loyalties start in the sample's list
};

class Sampled_customer {
 public:
  Sampled_customer(const Sample& sample, std::span<const float> loyalties, std::size_t companies)
      : sample_(sample), loyalties_(loyalties), companies_(companies) {}
  const Customer_profile& profile() const { return sample_.profile; }
  float loyalty(std::size_t k) const {
    return !loyalties_.empty() && k < companies_ ? loyalties_[sample_.loyalties + k] : 0.0f;
  }
  std::int64_t owned() const { return sample_.owned; }
  void add_units(std::int64_t, std::int64_t, std::int64_t) {}

 private:
  const Sample& sample_;
  std::span<const float> loyalties_;
  std::size_t companies_;
};

// Each rival sells only what it has: its stock scaled to the sample's share of the customers,
// so an offer that sells out part way through the month does so at the same point of the sample
// and its late customers turn to the others. The offer priced has all it is asked for: the curve
// is what customers want of it, not what its stock could give them.
struct Sampled_stock {
  std::vector<double> left;
  bool available(std::size_t k) const { return k < left.size() && left[k] > 0; }
  std::int64_t take(std::size_t k, std::int64_t wanted) {
    left[k] -= static_cast<double>(wanted);
    return wanted;
  }
};

// Counts the customers who choose one company and the units they want.
struct Demand_of {
  std::size_t company;
  double units = 0;
  double customers = 0;
  void add_ratings(std::size_t, const market::Block_rating&, lanes::Mask) {}
  void add_reasons(std::size_t, lanes::Mask, lanes::Mask, lanes::Mask) {}
  void add_choice(std::size_t k, std::int64_t) { customers += k == company ? 1 : 0; }
  void add_unserved(std::int64_t) {}
  void add_demand(std::size_t k, std::int64_t n) { units += k == company ? static_cast<double>(n) : 0.0; }
  void add_sold(std::size_t, std::int64_t) {}
};

// Lets every sampled customer buy, in order. Flattened as the market's own loop is: the purchase
// rules belong inside the loop, and GCC would otherwise call them once per customer.
[[gnu::flatten]] void sampled_purchases(const market::Market& market, std::span<const Sample> sample,
                                        std::span<const float> loyalties, std::size_t companies, Sampled_stock& left,
                                        Demand_of& demand, random::Stream& stream, market::Scratch& scratch) {
  for (const Sample& taken : sample) {
    Sampled_customer customer(taken, loyalties, companies);
    market::purchase(market, left, demand, customer, stream, scratch);
  }
}

}  // namespace

List<Demand_point> Population::demand_at_prices(const List<Company>& companies, std::size_t company,
                                                std::span<const double> prices, std::span<const std::int64_t> stock,
                                                const External_factors& factors, const Rules& rules,
                                                std::int64_t most_customers, std::uint64_t seed,
                                                unsigned workers) const {
  const std::int64_t customers = size();
  if (customers == 0 || company >= companies.size()) return {};
  // Short runs of neighbouring customers spread over the whole population, in its order: a run is
  // read from memory at once, where customers far apart would each cost a miss. Runs of a hundred
  // and more read measurably worse estimates than runs of a few.
  constexpr std::int64_t run = 16;
  const std::int64_t wanted = std::min(customers, std::max<std::int64_t>(most_customers, 1));
  const std::int64_t runs = (wanted + run - 1) / run;
  const auto loyalty_stride = static_cast<std::size_t>(company_count());
  const bool has_loyalties = profiles_->loyalties.size() != 0;
  std::vector<Sample> sample;
  std::vector<float> loyalties;
  sample.reserve(static_cast<std::size_t>(wanted));
  for (std::int64_t r = 0; r < runs; ++r) {
    const std::int64_t first = r * customers / runs;
    const std::int64_t stop = std::min({first + run, customers, (r + 1) * customers / runs});
    for (std::int64_t i = first; i < stop; ++i) {
      const auto c = static_cast<std::size_t>(i);
      Sample taken{profiles_->profiles[c], 0, loyalties.size()};
      for (const Packed_unit& unit : owned_units(i)) taken.owned += unit.remaining_durability > 1 ? 1 : 0;
      if (has_loyalties) {
        const float* own = profiles_->loyalties.data() + c * loyalty_stride;
        loyalties.insert(loyalties.end(), own, own + loyalty_stride);
      }
      sample.push_back(taken);
    }
  }
  List<Company> priced(std::vector<Company>(companies.size()));
  for (std::size_t k = 0; k < companies.size(); ++k) {
    // The offer and standing of each company is all the market reads of it.
    priced[k].Offer = companies[k].Offer;
    priced[k].Bankrupt = companies[k].Bankrupt;
  }
  const double share = static_cast<double>(sample.size()) / static_cast<double>(customers);
  std::vector<double> sampled_stock(companies.size(), 0.0);
  for (std::size_t k = 0; k < companies.size() && k < stock.size(); ++k) {
    sampled_stock[k] = companies[k].Bankrupt ? 0.0 : static_cast<double>(stock[k]) * share;
  }
  if (!companies[company].Bankrupt) sampled_stock[company] = INFINITY;
  // Each price is a market of its own: the prices run side by side on the workers.
  std::vector<Demand_point> points(prices.size());
  run_workers(std::ssize(prices), workers_or_all(workers), [&](Interval range, unsigned) {
    List<Company> offers = priced;
    market::Scratch scratch;
    for (std::int64_t p = range.Start; p < range.Stop_before; ++p) {
      const double price = prices[static_cast<std::size_t>(p)];
      offers[company].Offer.Price = static_cast<float>(price);
      const Month_offers month = month_offers(offers, factors.Price_level, rules);
      const market::Market market =
          market::make_market(month.offers, month.average_price, factors.Economic_situation_index, month.pay);
      Demand_of demand{company};
      Sampled_stock left{sampled_stock};
      // The same draws at every price, so ties are broken alike and the curve does not jitter.
      random::Stream stream(seed);
      sampled_purchases(market, sample, loyalties, loyalty_stride, left, demand, stream, scratch);
      points[static_cast<std::size_t>(p)] = {price, std::round(demand.units / share),
                                             std::round(demand.customers / share)};
    }
  });
  return List<Demand_point>(std::move(points));
}

}  // namespace kavro
