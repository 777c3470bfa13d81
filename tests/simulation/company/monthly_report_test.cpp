// Tests of the month's report: the sales report from the market's figures, the stock lowered by
// the units sold, and the sales line booked before the books close.
#include <gtest/gtest.h>

#include "simulation/company/monthly_report.h"

namespace kavro {
namespace {

// A company at the end of its month: the report opened and the decisions recorded.
Company company_in_month(std::int64_t previous_month_sold = -1) {
  // The offer's figures are the ones the sales report is later expected to copy; 99.9, 1.21 and
  // 3.0605 have no exact float form, so the expectations below must start from the same float
  // literals.
  Company company;
  company.Offer.Price = 99.9f;
  company.Offer.Product.Quality_factor = 1.21f;
  company.Offer.Product.Durabilty = 3;
  company.Offer.Product.Coolness_factor = 0.5f;
  company.Offer.Product.Ecology_factor = 3.0605f;
  // Zero counts as a real previous month in which nothing was sold; only a negative number means
  // there was none. The earlier month adds one report and one set of decisions, so both lists stay
  // equally long.
  if (previous_month_sold >= 0) {
    Report previous;
    previous.Sales_report.Company_sales_statistics.Products_sold = previous_month_sold;
    company.Reports.push_back(previous);
    company.Decision_history.push_back(Decisionsold{});
  }
  Decisionsold decisions;
  decisions.Marketing = 2500;
  company.Decision_history.push_back(decisions);
  // The open month must be the last report, which puts the previous month, if there is one,
  // directly before it.
  company.Reports.emplace_back();
  return company;
}

// Every factor has its own value, so two fields swapped while copying would show, and each is
// exact in binary, so it can be compared with ==. Demand stays 40 above sales: 300 sold gives 340
// wanted.
Purchasing_statistics sold(std::int64_t units) {
  Purchasing_statistics statistics;
  statistics.Products_sold = units;
  statistics.Product_demand = units + 40;
  statistics.Avr_decision_factor = 1.5f;
  statistics.Avr_purchasing_threshold = 1.25f;
  statistics.Avr_quality_factor = 0.75f;
  statistics.Avr_durability_factor = 0.5f;
  statistics.Avr_ecology_factor = 0.25f;
  statistics.Avr_price_factor = 0.125f;
  statistics.Avr_coolness_factor = 2;
  statistics.Avr_bang_for_buck_factor = 3;
  return statistics;
}

TEST(MarketShare, IsThePercentageOfAllUnitsSoldAndZeroWithoutSales) {
  EXPECT_EQ(market_share(300, 1200), 25.0f);
  EXPECT_EQ(market_share(1200, 1200), 100.0f);
  // The expectation takes the same float steps, first the division and then the factor 100,
  // because the comparison is exact and another order may round differently.
  EXPECT_EQ(market_share(1, 3), 1.0f / 3.0f * 100.0f);
  EXPECT_EQ(market_share(0, 1200), 0.0f);
  // With no units sold at all the plain formula would be 0 / 0, a NaN that equals nothing, so the
  // share has to be a defined 0.
  EXPECT_EQ(market_share(0, 0), 0.0f);
}

TEST(CompileSalesReport, CopiesTheProductTheMarketFiguresAndThePromotion) {
  const Company company = company_in_month();
  const Sales_report report = company.compile_sales_report(sold(300), 1200);

  const Product_statistics product{1.21f, 3, 0.5f, 3.0605f};
  EXPECT_EQ(report.Product_statistics, product);
  EXPECT_EQ(report.Marketing_statistics.Product, product);
  // The float price widened to double is not the double 99.9, hence the cast of the float literal.
  EXPECT_EQ(report.Marketing_statistics.Price, static_cast<double>(99.9f));
  EXPECT_EQ(report.Marketing_statistics.Bang_for_buck, 0);
  EXPECT_EQ(report.Marketing_statistics.Promotion, 2500);

  // Comparing the whole record also covers fields that are not set here. The share is 300 of 1200
  // units, so 25.
  Sales_statistics expected;
  expected.Products_sold = 300;
  expected.Difference_to_previous_month = 300;  // the first month
  expected.Product_demand = 340;
  expected.Market_share = 25;
  expected.Avr_decision_factor = 1.5f;
  expected.Avr_purchasing_threshold = 1.25f;
  expected.Avr_quality_factor = 0.75f;
  expected.Avr_durability_factor = 0.5f;
  expected.Avr_ecology_factor = 0.25f;
  expected.Avr_price_factor = 0.125f;
  expected.Avr_coolness_factor = 2;
  expected.Avr_bang_for_buck_factor = 3;
  EXPECT_EQ(report.Company_sales_statistics, expected);
}

TEST(CompileSalesReport, ComparesWithThePreviousMonth) {
  // The difference is this month minus the one before: 500 - 800 = -300.
  EXPECT_EQ(
      company_in_month(800).compile_sales_report(sold(500), 500).Company_sales_statistics.Difference_to_previous_month,
      -300);
  EXPECT_EQ(company_in_month(0).compile_sales_report(sold(0), 0).Company_sales_statistics.Difference_to_previous_month,
            0);
  EXPECT_EQ(company_in_month(0).compile_sales_report(sold(0), 0).Company_sales_statistics.Market_share, 0);
}

TEST(CompileReports, LowersTheStockAndBooksTheSalesBeforeTheBooksClose) {
  Company company = company_in_month();
  // The figures follow from each other: 10000 in stock less 6000 sold leaves 4000, and storing
  // those outside at 2 each costs 8000. The profit is 60000 - 8000 = 52000, the tax on it 52000 ×
  // 0.147 = 7644, and the cash ends at 1000 + 52000 - 7644 = 45356.
  company.Items_in_storage = 10000;
  company.Balance = 1000;
  Sales_statistics market;
  market.Products_sold = 6000;
  External_factors factors;
  factors.External_storage_price = 2;
  factors.Tax_rate = 0.147f;
  const FinanceReportEntry sales_line{"Products sold in stores", group_value(Finance_entry_group::sales),
                                      "6000 products were sold in strores", true, 60000};

  company.compile_reports(sales_line, market, company.Decision_history.back(), sold(6000), factors);

  EXPECT_EQ(company.Items_in_storage, 4000);
  const Report& report = company.Reports.back();
  // The company's 6000 units are also the whole market's.
  EXPECT_EQ(report.Sales_report.Company_sales_statistics.Market_share, 100);
  const List<FinanceReportEntry>& log = report.Balance_sheet.Invoice_log;
  // An assertion, because the lines below index the log up to 2 and would read past the end of a
  // shorter one.
  ASSERT_GE(log.size(), 3u);
  // The sales line comes before both storage lines, so it is already in the log when the totals
  // are formed.
  EXPECT_EQ(log[0], sales_line);
  EXPECT_EQ(log[1].Name, "Internal storage costs");
  EXPECT_EQ(log[2].Name, "External storage");
  EXPECT_EQ(log[2].Value, -8000);  // charged on the 4000 units left
  // The sales reach this month's income, profit and cash.
  EXPECT_EQ(report.Financial_Report.Total_income, 60000);
  EXPECT_EQ(report.Financial_Report.Operating_profit, 52000);
  EXPECT_EQ(report.Financial_Report.Taxes, -7644);
  EXPECT_EQ(company.Balance, 1000 + 52000 - 7644);
  // Compiling the month's reports leaves the staff report at its defaults here.
  EXPECT_EQ(report.Personelle_report, Personelle_report{});
}

}  // namespace
}  // namespace kavro
