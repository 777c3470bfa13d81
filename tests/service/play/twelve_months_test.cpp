// Plays twelve months with the shipped configuration through the method table and checks the
// books and the stock of every month.
#include <cmath>

#include "tests/service/service_fixture.h"

namespace kavro::service_testing {
namespace {

// The shipped settings, read where the program's data folder would hold them.
class Twelve_months : public ::testing::Test {
 protected:
  // Autosaves go to a temporary folder, never into the source tree.
  Twelve_months() : app_(KAVRO_SOURCE_DIR "/simulation/", saves_.saves()), table_(app_) { random::set_seed(12); }

  std::string ok(std::string_view method, std::string_view arguments) {
    const Call_result result = table_.call(method, arguments);
    EXPECT_TRUE(result.has_value()) << method << arguments << ": " << result.error().text;
    return result.value_or("null");
  }
  template <class T>
  T record(std::string_view method, std::string_view arguments) {
    T value{};
    EXPECT_TRUE(json::read_text(ok(method, arguments), value)) << method << arguments;
    return value;
  }

  Simulation_folder saves_;
  App app_;
  Method_table table_;
};

// A year of decisions that borrows, repays part, repays more than is owed, varies promotion and
// overspends once, so that a bridge loan is opened and repaid out of the later months' cash.
Decisionsold decisions_of_month(std::int64_t month) {
  Decisionsold decisions = sensible_decisions();
  decisions.Marketing = 20000.0f + 5000.0f * static_cast<float>(month % 4);
  decisions.Quality_development_investment = month == 4 ? 40000000.0f : 10000.0f;
  if (month == 0) decisions.Increase_of_loans = 500000;
  if (month == 3) decisions.Increase_of_loans = -200000;
  if (month == 7) decisions.Increase_of_loans = -1000000;
  if (month == 5) decisions.New_hires_in_production = 5;
  if (month == 5) decisions.Purchase_of_machines = 1;
  return decisions;
}

TEST_F(Twelve_months, TheBooksBalanceEveryMonth) {
  ASSERT_EQ(ok("Initial_app_load", "[]"), "null");
  ASSERT_EQ(ok("New_simulation", "[]"), "-1");

  double balance = record<double>("Get_bank_balance", "[0]");
  std::int64_t stock = record<std::int64_t>("Get_current_stock", "[0]");
  double bridge_loans_opened = 0;
  for (std::int64_t month = 0; month < 12; ++month) {
    SCOPED_TRACE("month " + std::to_string(month));
    ASSERT_EQ(ok("Submit_decisions", "[0," + json::write(decisions_of_month(month)) + "]"), "null");
    ASSERT_EQ(ok("Trigger_simulation", "[true]"), std::to_string(month));
    const std::string company_month = "[0," + std::to_string(month) + "]";

    // The cash moves by exactly the cash lines of the month, the bridge loan line included.
    const auto log = record<List<FinanceReportEntry>>("Get_accounting_data",
                                                      "[0," + std::to_string(month) + ",\"Income_statement\"]");
    double cash_lines = 0;
    double bridge_loan_lines = 0;
    for (const FinanceReportEntry& line : log) {
      if (line.Cash_cost) cash_lines += line.Value;
      if (line.Name == "Bridge loan") bridge_loan_lines += line.Value;
    }
    const double new_balance = record<double>("Get_bank_balance", "[0]");
    EXPECT_NEAR(new_balance - balance, cash_lines, 1e-6 * std::max(1.0, std::fabs(balance)));
    EXPECT_GE(new_balance, 0);
    // The balance sheet's cash is the bank balance.
    const auto assets =
        record<List<FinanceReportEntry>>("Get_accounting_data", "[0," + std::to_string(month) + ",\"Assets\"]");
    ASSERT_FALSE(assets.empty());
    EXPECT_EQ(assets[0].Name, "Cash");
    EXPECT_EQ(assets[0].Value, new_balance);

    const auto report = record<Financial_Report>("Get_financial_report", company_month);
    EXPECT_EQ(report.New_bridge_loan, bridge_loan_lines);
    bridge_loans_opened += report.New_bridge_loan;
    if (report.Operating_profit > 0) {
      EXPECT_NEAR(-report.Taxes, report.Operating_profit * 0.147, 0.005 + 1e-6);
      EXPECT_EQ(std::round(report.Taxes * 100) / 100, report.Taxes);  // whole cents
    } else {
      EXPECT_EQ(report.Taxes, 0);
    }

    // Units are made, then sold out of the stock, never more than it holds.
    const auto production = record<Production_report>("Get_production_report", company_month);
    const auto sales = record<Sales_statistics>("Get_sales_statistics", company_month);
    const std::int64_t new_stock = record<std::int64_t>("Get_current_stock", "[0]");
    EXPECT_LE(sales.Products_sold, stock + production.Products_produced);
    EXPECT_EQ(new_stock, stock + production.Products_produced - sales.Products_sold);
    EXPECT_GE(new_stock, 0);
    EXPECT_EQ(record<Sales_statistics>("Get_sales_statistics", "[-1," + std::to_string(month) + "]").Products_sold,
              sales.Products_sold);

    balance = new_balance;
    stock = new_stock;
  }

  EXPECT_GT(bridge_loans_opened, 0);
  // The loan of 500000 was partly repaid in month 3 and wholly in month 7.
  const auto liabilities = record<List<FinanceReportEntry>>("Get_accounting_data", "[0,6,\"Liabilities\"]");
  ASSERT_FALSE(liabilities.empty());
  EXPECT_EQ(liabilities[0].Name, "Bank loan");
  EXPECT_EQ(liabilities[0].Value, 300000);
  for (const FinanceReportEntry& line :
       record<List<FinanceReportEntry>>("Get_accounting_data", "[0,11,\"Liabilities\"]")) {
    EXPECT_NE(line.Name, "Bank loan");
    EXPECT_NE(line.Name, "Bridge loan");
  }
}

}  // namespace
}  // namespace kavro::service_testing
