// Tests of the logistics phase: warehouses bought and sold, their ledger lines and the report.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "simulation/logistics.h"
#include "simulation/records/company.h"
#include "tests/simulation/company_fixture.h"

namespace kavro {
namespace {

// A company inside a month holding warehouses worth 100, 200, ... (their Ids 0, 1, ...).
Company holding(std::int64_t warehouses) {
  Company company = fixture::company_in_month();
  company.Warehouses = List<Warehouse>::empty_list();
  for (std::int64_t i = 0; i < warehouses; ++i) {
    company.Warehouses.push_back({i, 20000, 20000.0f, static_cast<float>(100 * (i + 1))});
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
  const std::string buy = "Purchase of warehouse";
  const std::string sell = "Selling of warehouse";
  const Case cases[] = {
      {1, 2, {0, 1, 2}, {buy, buy}, {-100000.0, -100000.0}, {}},
      {3, -1, {1, 2}, {sell}, {100.0}, {200.0, 300.0}},
      {2, -2, {}, {sell, sell}, {100.0, 200.0}, {}},  // selling every warehouse held
      {2, 0, {0, 1}, {}, {}, {}},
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
    for (const FinanceReportEntry& asset : entries->assets) EXPECT_EQ(asset.Name, "Warehouse as asset");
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
  // Its sale brings 100000 in cash, so its purchase must cost cash too.
  EXPECT_TRUE(entries->invoice[0].Cash_cost);
  EXPECT_EQ(entries->invoice[0].Group, group_value(Finance_entry_group::logistics));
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
