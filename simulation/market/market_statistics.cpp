// The market's statistics summed over the chunks into the month's result.
#include "simulation/market/market_statistics.h"

#include <cmath>
#include <string>

namespace kavro {
namespace {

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

// Adds the counts of one chunk to the month's.
void add_counts(Customer_counts& sum, const Customer_counts& part) {
  sum.Rated_first += part.Rated_first;
  sum.Bought += part.Bought;
  sum.Sold_out += part.Sold_out;
  sum.Above_price += part.Above_price;
  sum.Below_threshold += part.Below_threshold;
  sum.Preferred_other += part.Preferred_other;
}

}  // namespace

Customer_counts Chunk_statistics::counts(std::size_t k, std::int64_t customers) const {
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

Economy_result zeroed_result(std::size_t companies) {
  return {List<FinanceReportEntry>(std::vector<FinanceReportEntry>(companies)),
          List<Purchasing_statistics>(std::vector<Purchasing_statistics>(companies + 1)),
          0,
          Status{},
          0,
          List<Customer_counts>(std::vector<Customer_counts>(companies))};
}

Economy_result sum_statistics(std::span<const Chunk_statistics> chunks, std::span<const Offer> offers,
                              std::int64_t customers) {
  const std::size_t company_count = offers.size();
  Economy_result result = zeroed_result(company_count);
  std::int64_t missing = 0;
  for (const Chunk_statistics& part : chunks) {
    missing += part.missing;
    result.customers_unserved += part.unserved;
    result.units_unserved += part.unserved_units;
  }
  result.missing_products = static_cast<double>(missing);
  Purchasing_statistics& total = result.statistics[company_count];
  for (std::size_t k = 0; k < company_count; ++k) {
    Purchasing_statistics& s = result.statistics[k];
    std::array<double, std::tuple_size_v<market::Rating>> sums{};
    for (std::size_t chunk = 0; chunk < chunks.size(); ++chunk) {
      const Chunk_statistics& part = chunks[chunk];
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
    result.sales_entries[k] = sales_entry(s.Products_sold, offers[k].Price);
  }
  // The market's averages are the plain mean of the companies' averages.
  if (company_count > 0) {
    for (float Purchasing_statistics::* field : market::rating_fields)
      total.*field /= static_cast<float>(company_count);
  }
  return result;
}

}  // namespace kavro
