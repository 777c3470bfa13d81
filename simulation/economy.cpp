// The consumer market of a month, run in parallel over the packed population.
#include "simulation/economy.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "simulation/duration_text.h"
#include "simulation/population.h"
#include "simulation/purchase_rules.h"
#include "simulation/workers.h"

namespace kavro {
namespace {

// ---- The customer record as the purchase rules see it ----

class Record_customer {
 public:
  explicit Record_customer(Customer& customer)
      : customer_(customer), profile_(profile_of(customer)) {}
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
  bool available(std::size_t k) const { return counters[k] > 0; }
  std::int64_t take(std::size_t k, std::int64_t wanted) {
    const std::int64_t granted = std::clamp<std::int64_t>(counters[k], 0, wanted);
    counters[k] -= granted;
    return granted;
  }
};

// Statistics summed straight into the records.
struct Record_statistics {
  List<Purchasing_statistics>& list;
  void add_rating(std::size_t k, const market::Rating& rating) {
    for (std::size_t t = 0; t < rating.size(); ++t) list[k].*market::rating_fields[t] += rating[t];
  }
  void add_demand(std::size_t k, std::int64_t n) { list[k].Product_demand += n; }
  void add_sold(std::size_t k, std::int64_t n) { list[k].Products_sold += n; }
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

// One company's stock counter, alone on its cache line: workers read the counters of companies
// they hold no reserve of for every customer, and must not miss on them because a worker
// writes something next to them.
struct alignas(64) Shared_stock {
  std::atomic<std::int64_t> units{0};
};

// Stock shared by all workers. A worker takes stock from the shared counters in batches and
// sells from its own reserve, so the shared counters see one atomic operation per batch, not
// per unit; what is left of a reserve goes back when the worker finishes. Batches shrink as
// the stock runs low (down to one unit), so a scarce stock is not held back by one worker.
// A company is never sold more than the shared counters held at the start.
class Reserving_stock {
 public:
  Reserving_stock(std::span<Shared_stock> shared, unsigned workers)
      : shared_(shared), reserved_(shared.size(), 0), share_divisor_(4 * static_cast<std::int64_t>(workers)) {}

  bool available(std::size_t k) const {
    return reserved_[k] > 0 || shared_[k].units.load(std::memory_order_relaxed) > 0;
  }
  std::int64_t take(std::size_t k, std::int64_t wanted) {
    if (reserved_[k] < wanted) reserve(k, wanted - reserved_[k]);
    const std::int64_t granted = std::clamp<std::int64_t>(reserved_[k], 0, wanted);
    reserved_[k] -= granted;
    return granted;
  }
  void give_back() {
    for (std::size_t k = 0; k < reserved_.size(); ++k) {
      if (reserved_[k] > 0) shared_[k].units.fetch_add(reserved_[k], std::memory_order_relaxed);
      reserved_[k] = 0;
    }
  }

 private:
  static constexpr std::int64_t largest_batch = 4096;

  void reserve(std::size_t k, std::int64_t missing) {
    std::int64_t left = shared_[k].units.load(std::memory_order_relaxed);
    while (left > 0) {
      const std::int64_t batch = std::min(left, std::max(missing, std::min(left / share_divisor_, largest_batch)));
      if (shared_[k].units.compare_exchange_weak(left, left - batch, std::memory_order_relaxed)) {
        reserved_[k] += batch;
        return;
      }
    }
  }

  std::span<Shared_stock> shared_;
  std::vector<std::int64_t> reserved_;
  std::int64_t share_divisor_;
};

// One worker's statistics, in double precision so that millions of small additions do not
// lose the later customers; added together once every worker has finished.
struct Worker_statistics {
  struct Company_sums {
    std::array<double, std::tuple_size_v<market::Rating>> ratings{};  ///< in the order of a Rating
    std::int64_t demand = 0, sold = 0;
  };
  std::vector<Company_sums> companies;

  void add_rating(std::size_t k, const market::Rating& rating) {
    for (std::size_t t = 0; t < rating.size(); ++t) companies[k].ratings[t] += rating[t];
  }
  void add_demand(std::size_t k, std::int64_t n) { companies[k].demand += n; }
  void add_sold(std::size_t k, std::int64_t n) { companies[k].sold += n; }
};

Economy_result zeroed_result(std::size_t companies) {
  return {List<FinanceReportEntry>(std::vector<FinanceReportEntry>(companies)),
          List<Purchasing_statistics>(std::vector<Purchasing_statistics>(companies + 1)), Status{}};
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
                            List<Purchasing_statistics>& statistics, Customer customer, const External_factors& factors) {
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

Economy_result Population::simulate_economy(const List<Company>& companies, External_factors factors,
                                            unsigned workers, const Rules& rules) {
  const std::size_t company_count = companies.size();
  const std::int64_t customers = size();
  std::vector<Offer> offers;
  offers.reserve(company_count);
  std::vector<Offer> offers_in_market;  // for the average price: a bankrupt company's is gone
  std::vector<Shared_stock> stock(company_count);
  for (std::size_t k = 0; k < company_count; ++k) {
    offers.push_back(companies[k].Offer);
    offers.back().Product.Coolness_factor += promotion_appeal(companies[k].Offer.Marketing_strength, rules);
    // A bankrupt company sells nothing more: without stock it is not rated.
    stock[k].units.store(companies[k].Bankrupt ? 0 : companies[k].Items_in_storage, std::memory_order_relaxed);
    if (!companies[k].Bankrupt) offers_in_market.push_back(companies[k].Offer);
  }
  if (!(factors.Economic_situation_index > 0)) {
    Economy_result result = zeroed_result(company_count);
    result.status = error("economic_situation_index cannot be 0");
    return result;
  }
  const market::Market market =
      market::make_market(offers, market::average_price(offers_in_market.empty() ? offers : offers_in_market),
                          factors.Economic_situation_index);
  const auto started = std::chrono::steady_clock::now();

  if (workers == 0) workers = worker_count();
  std::vector<Worker_statistics> worker_statistics(workers);
  const float* loyalties = profiles_ && profiles_->loyalties.size() != 0 ? profiles_->loyalties.data() : nullptr;
  const auto loyalty_stride = static_cast<std::size_t>(this->company_count());
  const std::vector<random::Stream> streams = [&] {
    std::vector<random::Stream> made;
    for (unsigned w = 0; w < workers; ++w) made.push_back(random::new_stream());
    return made;
  }();

  run_workers(customers, workers, [&](Interval interval, unsigned worker) {
    Worker_statistics& statistics = worker_statistics[worker];
    statistics.companies.assign(company_count, {});
    Reserving_stock reserve(stock, workers);
    random::Stream stream = streams[worker];
    market::Scratch scratch;
    for (std::int64_t i = interval.Start; i < interval.Stop_before; ++i) {
      const auto c = static_cast<std::size_t>(i);
      Packed_unit* room = units_.data() + profiles_->unit_offsets[c];
      std::uint32_t& owned = owned_count_[c];
      owned = static_cast<std::uint32_t>(market::wear_out(std::span<Packed_unit>(room, owned)));
      Packed_customer customer(profiles_->profiles[c], loyalties ? loyalties + c * loyalty_stride : nullptr,
                               loyalty_stride, room, owned);
      market::purchase(market, reserve, statistics, customer, stream, scratch);
    }
    reserve.give_back();
  });
  std::fprintf(stderr, "#### Time to calculate:  %s\n",
               duration_text(std::chrono::steady_clock::now() - started).c_str());

  Economy_result result = zeroed_result(company_count);
  Purchasing_statistics& total = result.statistics[company_count];
  for (std::size_t k = 0; k < company_count; ++k) {
    Purchasing_statistics& s = result.statistics[k];
    for (const Worker_statistics& part : worker_statistics) {
      s.Products_sold += part.companies[k].sold;
      s.Product_demand += part.companies[k].demand;
    }
    total.Products_sold += s.Products_sold;
    total.Product_demand += s.Product_demand;
    for (std::size_t t = 0; t < market::rating_fields.size(); ++t) {
      double sum = 0;
      for (const Worker_statistics& part : worker_statistics) sum += part.companies[k].ratings[t];
      // Averages over the whole population, also over customers who found the stock gone.
      s.*market::rating_fields[t] = customers > 0 ? static_cast<float>(sum / static_cast<double>(customers)) : 0.0f;
      total.*market::rating_fields[t] += s.*market::rating_fields[t];
    }
    result.sales_entries[k] = sales_entry(s.Products_sold, offers[k].Price);
  }
  // The market's averages are the plain mean of the companies' averages.
  if (company_count > 0) {
    for (float Purchasing_statistics::*field : market::rating_fields) total.*field /= static_cast<float>(company_count);
  }
  return result;
}

}  // namespace kavro
