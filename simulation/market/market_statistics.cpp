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

}  // namespace

Economy_result zeroed_result(std::size_t companies) {
  return {List<FinanceReportEntry>(std::vector<FinanceReportEntry>(companies)),
          List<Purchasing_statistics>(std::vector<Purchasing_statistics>(companies + 1)), 0, Status{}};
}

Economy_result sum_statistics(std::span<const Chunk_statistics> chunks, std::span<const Offer> offers,
                              std::int64_t customers) {
  const std::size_t company_count = offers.size();
  Economy_result result = zeroed_result(company_count);
  std::int64_t missing = 0;
  for (const Chunk_statistics& part : chunks) missing += part.missing;
  result.missing_products = static_cast<double>(missing);
  Purchasing_statistics& total = result.statistics[company_count];
  for (std::size_t k = 0; k < company_count; ++k) {
    Purchasing_statistics& s = result.statistics[k];
    std::array<double, std::tuple_size_v<market::Rating>> sums{};
    for (const Chunk_statistics& part : chunks) {
      s.Products_sold += part.sold[k];
      s.Product_demand += part.demand[k];
      for (std::size_t t = 0; t < sums.size(); ++t) sums[t] += part.rating_sum(k, t);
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
