// The month's report of a company: the sales report from the market's figures, the stock lowered
// by the units sold, the sales line booked and the books closed.
#include "simulation/company/monthly_report.h"
#include "simulation/base/check.h"

#include "simulation/company/finances.h"

namespace kavro {

float market_share(std::int64_t products_sold, std::int64_t market_products_sold) {
  if (market_products_sold == 0) return 0;
  return static_cast<float>(products_sold) / static_cast<float>(market_products_sold) * 100.0f;
}

Sales_report Company::compile_sales_report(const Purchasing_statistics& statistics,
                                           std::int64_t market_products_sold) const {
  const Product& product = Offer.Product;
  Sales_report report;
  report.Product_statistics = {product.Quality_factor, product.Durabilty, product.Coolness_factor,
                               product.Ecology_factor};

  Sales_statistics& sales = report.Company_sales_statistics;
  sales.Products_sold = statistics.Products_sold;
  // The current month's report is the last one; the month before it, if any, precedes it.
  sales.Difference_to_previous_month =
      Reports.size() >= 2
          ? statistics.Products_sold - Reports[Reports.size() - 2].Sales_report.Company_sales_statistics.Products_sold
          : statistics.Products_sold;
  sales.Product_demand = statistics.Product_demand;
  sales.Market_share = market_share(statistics.Products_sold, market_products_sold);
  sales.Avr_decision_factor = statistics.Avr_decision_factor;
  sales.Avr_purchasing_threshold = statistics.Avr_purchasing_threshold;
  sales.Avr_quality_factor = statistics.Avr_quality_factor;
  sales.Avr_durability_factor = statistics.Avr_durability_factor;
  sales.Avr_ecology_factor = statistics.Avr_ecology_factor;
  sales.Avr_price_factor = statistics.Avr_price_factor;
  sales.Avr_coolness_factor = statistics.Avr_coolness_factor;
  sales.Avr_bang_for_buck_factor = statistics.Avr_bang_for_buck_factor;

  report.Marketing_statistics.Product = report.Product_statistics;
  report.Marketing_statistics.Price = Offer.Price;
  // The company month has already recorded this month's decisions as the newest history element.
  if (!Decision_history.empty()) report.Marketing_statistics.Promotion = Decision_history.back().Marketing;
  return report;
}

void Company::compile_reports(const FinanceReportEntry& sales_entry, const Sales_statistics& market,
                              const Decisionsold& decisions, const Purchasing_statistics& statistics,
                              const External_factors& factors) {
  KAVRO_DCHECK(!Reports.empty(), "a report is compiled into the one the company month opened");
  Report& report = Reports.back();
  report.Sales_report = compile_sales_report(statistics, market.Products_sold);
  // The stock is lowered and the sales booked before the books run, so external storage is
  // charged on what is left and the sales reach this month's cash and profit.
  Items_in_storage -= statistics.Products_sold;
  report.Balance_sheet.add_to_income_statement(sales_entry);
  report.Financial_Report = calculate_budget(factors, decisions);
  // Kept with the month, so every month's closing figures can be shown after later months ran.
  report.closing_balance = Balance;
  report.closing_stock = Items_in_storage;
}

}  // namespace kavro
