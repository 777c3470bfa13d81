// Tests of the logistics phase: warehouses bought and sold, their ledger lines and the report.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "simulation/company/logistics.h"
#include "simulation/records/company.h"
#include "tests/simulation/company/company_fixture.h"

namespace kavro {
namespace {

// A company inside a month holding warehouses worth 100000, 200000, ... (their Ids 0, 1, ...).
Company holding(std::int64_t warehouses) {
  Company company = fixture::company_in_month();
  company.Warehouses = List<Warehouse>::empty_list();
  for (std::int64_t i = 0; i < warehouses; ++i) {
    company.Warehouses.push_back({i, 20000, 20000.0f, static_cast<float>(100000 * (i + 1))});
  }
  return company;
}

std::vector<std::int64_t> warehouse_ids(const Company& company) {
  std::vector<std::int64_t> ids;
  for (const Warehouse& w : company.Warehouses) ids.push_back(w.Id);
  return ids;
}

struct Case {
  std::int64_t held;
  std::int64_t decided;
  std::vector<std::int64_t> ids_after;
  std::vector<std::string> invoice;
  std::vector<double> invoice_values;
  std::vector<double> asset_values;
};

TEST(Logistics, BuysAppendsSellsFromTheFrontAndReportsTheDecision) {
  const std::string buy = "Purchase of warehouses";
  const std::string sell = "Selling of warehouses";
  const std::string wear = "Warehouse depreciation";
  // Every warehouse held loses 0.4 % first; one sold brings what it is then worth, and every
  // warehouse kept, bought ones included, counts in the assets at its book value. Each is one line
  // for all warehouses.
  const Case cases[] = {
      {1, 2, {0, 1, 2}, {wear, buy}, {-400.0, -200000.0}, {99600.0 + 200000.0}},
      {3, -1, {1, 2}, {wear, sell}, {-400.0 - 800.0 - 1200.0, 99600.0}, {199200.0 + 298800.0}},
      {2, -2, {}, {wear, sell}, {-400.0 - 800.0, 99600.0 + 199200.0}, {}},  // selling every warehouse
      {2, 0, {0, 1}, {wear}, {-400.0 - 800.0}, {99600.0 + 199200.0}},
      {0, 0, {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    Company company = holding(c.held);
    Decisionsold decisions = fixture::quiet_decisions();
    decisions.Purchase_of_warehouses = c.decided;
    const auto entries = company.calculate_logistics(decisions);
    ASSERT_TRUE(entries) << c.held << " held, " << c.decided << " decided";
    EXPECT_EQ(warehouse_ids(company), c.ids_after) << c.held << " held, " << c.decided << " decided";
    EXPECT_EQ(fixture::names(entries->invoice), c.invoice);
    EXPECT_EQ(fixture::values(entries->invoice), c.invoice_values);
    EXPECT_EQ(fixture::values(entries->assets), c.asset_values);
    for (const FinanceReportEntry& asset : entries->assets) EXPECT_EQ(asset.Name, "Warehouses");
    EXPECT_EQ(company.Reports.back().Production_report.Warehouses_bought, c.decided);
  }
}

TEST(Logistics, AWarehouseIsBoughtForCashWithFixedTerms) {
  Company company = holding(0);
  Decisionsold decisions = fixture::quiet_decisions();
  decisions.Purchase_of_warehouses = 1;
  const auto entries = company.calculate_logistics(decisions);
  ASSERT_TRUE(entries);
  const Warehouse& bought = company.Warehouses.front();
  EXPECT_EQ(bought.Capacity, 20000);
  EXPECT_EQ(bought.Operating_costs, 20000.0f);
  EXPECT_EQ(bought.Value, 100000.0f);
  // Paid in cash for an asset of the same value: an investment, not an expense.
  EXPECT_TRUE(entries->invoice[0].Cash_cost);
  EXPECT_EQ(entries->invoice[0].Group, group_value(Finance_entry_group::investments));
  EXPECT_EQ(fixture::values(entries->assets), std::vector<double>{100000.0});
}

TEST(Logistics, RefusesToSellMoreThanHeldOrToBuyBeyondTheLimitAndChangesNothing) {
  struct Refusal {
    std::int64_t held;
    std::int64_t decided;
    std::string error;
  };
  const Refusal cases[] = {
      {1, -2, "can't sell more warehouses than you have"},
      {0, std::numeric_limits<std::int64_t>::min(), "can't sell more warehouses than you have"},
      {1, 1'000'000'000'000, "buying 1000000000000 warehouses would exceed the limit of 1000 held"},
  };
  for (const Refusal& c : cases) {
    Company company = holding(c.held);
    company.Reports.back().Production_report.Warehouses_bought = 7;
    const Company before = company;
    Decisionsold decisions = fixture::quiet_decisions();
    decisions.Purchase_of_warehouses = c.decided;
    const auto entries = company.calculate_logistics(decisions);
    ASSERT_FALSE(entries);
    EXPECT_EQ(entries.error(), c.error);
    EXPECT_EQ(company, before);
  }
}

}  // namespace
}  // namespace kavro
