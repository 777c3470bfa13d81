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
#include "simulation/market/customer_views.h"
#include "simulation/market/market_chunks.h"
#include "simulation/market/market_statistics.h"
#include "simulation/market/month_offers.h"
#include "simulation/market/population.h"
#include "simulation/market/purchase_rules.h"

namespace kavro {
namespace {

// ---- The customer record as the purchase rules see it ----

class Record_customer {
 public:
  // Keeps a reference to the record but its own copy of the profile, so units added here land in
  // the caller's customer, which must outlive the view.
  explicit Record_customer(Customer& customer) : customer_(customer), profile_(profile_of(customer)) {}
  const Customer_profile& profile() const { return profile_; }
  // Companies beyond the end of the customer's loyalties count as 0, so a short or empty list is
  // valid.
  float loyalty(std::size_t k) const { return k < customer_.Loyalties.size() ? customer_.Loyalties[k] : 0.0f; }
  std::int64_t owned() const { return static_cast<std::int64_t>(customer_.Owned_products.size()); }
  void add_units(std::int64_t company, std::int64_t months, std::int64_t count) {
    for (std::int64_t u = 0; u < count; ++u) customer_.Owned_products.push_back({company, months});
  }

 private:
  Customer& customer_;
  Customer_profile profile_;
};

// Statistics summed straight into the records.
struct Record_statistics {
  List<Purchasing_statistics>& list;
  // Lane l of a block stands for company block * block_width + l. Lanes masked 0 are skipped
  // before the list is indexed, so a lane past its end must come in masked.
  void add_ratings(std::size_t block, const market::Block_rating& rating, lanes::Mask in_stock) {
    for (std::size_t l = 0; l < market::block_width; ++l) {
      if (in_stock[l] == 0) continue;
      Purchasing_statistics& company = list[block * market::block_width + l];
      for (std::size_t t = 0; t < rating.size(); ++t) company.*market::rating_fields[t] += rating[t][l];
    }
  }
  void add_demand(std::size_t k, std::int64_t n) { list[k].Product_demand += n; }
  void add_sold(std::size_t k, std::int64_t n) { list[k].Products_sold += n; }
};

}  // namespace

float promotion_appeal(float promotion_strength, const Rules& rules) {
  // Promotion makes an offer look more attractive, as its coolness does, with diminishing
  // returns: each doubling of the strength adds about the same appeal.
  if (rules.Promotion_appeal == 0 || !(promotion_strength > 0)) return 0.0f;
  // With a strength equal to the reference this gives the appeal times ln 2, about 0.69; at three
  // times the reference it gives ln 4, about 1.39.
  return rules.Promotion_appeal * std::log1p(promotion_strength / rules.Promotion_reference);
}

// The customer comes in by value: the caller's record stays as it was and the updated copy is
// returned, while stock and statistics change in place.
Customer calculate_purchase(const List<Offer>& offers, float average_price, std::span<std::int64_t> stock,
                            List<Purchasing_statistics>& statistics, Customer customer,
                            const External_factors& factors) {
  const market::Market market = market::make_market(offers.items(), average_price, factors.Economic_situation_index);
  Plain_stock plain{stock};
  Record_statistics sums{statistics};
  Record_customer view(customer);
  market::Scratch scratch;
  // Draws from the thread's stream, not from one seeded per chunk as the population's run does.
  market::purchase(market, plain, sums, view, random::thread_stream(), scratch);
  return customer;
}

std::int64_t choose_product(List<float>& factors, float threshold) {
  return market::choose_product(factors.items(), threshold, random::thread_stream());
}

void wear_out(Customer& customer) {
  std::vector<Owned_product>& units = customer.Owned_products.items();
  // The rule moves the units that last to the front and returns their number, so cutting the
  // vector there drops the worn-out ones: 3 left of 5 resizes it to 3.
  units.resize(market::wear_out(std::span<Owned_product>(units)));
}

Economy_result Population::simulate_economy(const List<Company>& companies, External_factors factors, unsigned workers,
                                            std::uint64_t seed, const Rules& rules) {
  // Written as a negated comparison so that NaN is refused along with 0 and negative values,
  // before any customer's units have changed.
  if (!(factors.Economic_situation_index > 0)) {
    Economy_result result = zeroed_result(companies.size());
    result.status = error("economic_situation_index cannot be 0");
    return result;
  }
  const Month_offers month = month_offers(companies, factors.Price_level, rules);
  const market::Market market =
      market::make_market(month.offers, month.average_price, factors.Economic_situation_index, month.pay);
  const auto started = std::chrono::steady_clock::now();
  // This step changes the population: units wear out and bought ones are added, so each call moves
  // it on by a month.
  const std::vector<Chunk_statistics> chunks = run_market_chunks(*this, market, month.stock, workers, seed);
  std::fprintf(stderr, "#### Time to calculate:  %s\n",
               duration_text(std::chrono::steady_clock::now() - started).c_str());

  Economy_result result = sum_statistics(chunks, month.offers, size());
  // Set after the summing, which leaves the level at 0; it stays 0 when the rules do not remember
  // one.
  result.price_level = market::remembers_price_level(rules) ? month.pay.price_level : 0.0f;
  return result;
}

}  // namespace kavro
