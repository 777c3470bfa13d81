// Tests of the company month: marketing strength, product statistics, the whole month's ledger
// order and trace, and what a failed month leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "simulation/company/company_month.h"
#include "simulation/records/company.h"
#include "tests/simulation/company/company_fixture.h"

namespace kavro {
namespace {

using fixture::employees;

// The expected values fit investment × (1 + the staff's summed contribution). Ten employees at
// skill 1.1 add about 11, so 1 becomes about 12 and 1000 about 12000. The first check compares the
// float exactly, so changing the order of the additions can break it.
TEST(MarketingStrength, SumsSkillMotivationAndHoursOverTheMarketingStaff) {
  const List<Employee> staff = employees(10, 1.1f, 1);
  EXPECT_EQ(marketing_strength(staff, 1.0f), 12.000001f);
  EXPECT_NEAR(marketing_strength(staff, 1000.0f), 12000.0f, 0.01f);
  // Without staff the factor is 1 and the money counts alone. Without money the staff achieve
  // nothing, because the two are multiplied.
  EXPECT_EQ(marketing_strength(List<Employee>::empty_list(), 750.0f), 750.0f);
  EXPECT_EQ(marketing_strength(staff, 0.0f), 0.0f);
}

TEST(ProductStatistics, QualityAccumulatesDevelopmentAndEcologyFollowsIt) {
  Product product;
  product.Material_use = 1.0f;
  product.Quality_development_factor = 1.0f;
  // An investment of 100000 lifts the development factor from 1.0 to 1.1. Quality is then material
  // 1.0 × skill 1.1 × development 1.1 = 1.21.
  product.calculate_quality(1.0f, 1.1f, 100000.0f);
  EXPECT_EQ(product.Material_quality, 1.0f);
  EXPECT_EQ(product.Skill_factor, 1.1f);
  EXPECT_FLOAT_EQ(product.Quality_development_factor, 1.1f);
  EXPECT_FLOAT_EQ(product.Quality_factor, 1.21f);
  // Ecology reads the quality factor just stored, so it has to be calculated second. The value
  // fits (50 / 10 + 1 + 1.21 / 10) × 0.5 = 3.0605.
  product.calculate_ecology(50.0f);
  EXPECT_NEAR(product.Ecology_factor, 3.0605f, 0.00005f);

  // The same investment again gives 1.2 and not 1.21: the gain is added to the stored factor, not
  // multiplied into it.
  product.calculate_quality(1.0f, 1.1f, 100000.0f);
  EXPECT_FLOAT_EQ(product.Quality_development_factor, 1.2f) << "development accumulates over the months";
}

// GoogleTest builds a new fixture object for each test, so a test may change company, factors and
// decisions freely without affecting the next one.
class CompanyMonth : public ::testing::Test {
 protected:
  Company company = [] {
    Company c;
    c.Offer.Product.Material_use = 1.0f;
    c.Offer.Product.Quality_development_factor = 1.0f;
    // Six employees less the one laid off by the decisions leave the five that the production
    // check counts.
    c.Production_personelle = employees(6);
    c.Marketing_personelle = employees(2, 1.0f, 1);
    c.Machines = List<Machine>{fixture::machine()};
    c.Warehouses = List<Warehouse>{{0, 20000, 20000.0f, 100000.0f}};
    return c;
  }();
  External_factors factors = [] {
    External_factors f = fixture::factors();
    // The company starts without reports, so a report for month 3 shows that the number comes from
    // these factors and not from the count of reports.
    f.Month = 3;
    return f;
  }();
  Decisionsold decisions = [] {
    Decisionsold d = fixture::quiet_decisions();
    // The layoff, the purchases and the marketing budget are nonzero so that the optional steps of
    // the month book their lines too.
    d.New_hires_in_production = -1;
    d.Severance_for_production_personelle = 1000.0f;
    d.Purchase_of_machines = 1;
    d.Purchase_of_warehouses = 1;
    d.Marketing = 1000.0f;
    d.Percentage_of_ecological_energy = 50.0f;
    return d;
  }();

  // Runs one month with both output streams captured. The trace arrives on stderr and is handed
  // out on request, while stdout is dropped. Both captures must be ended before returning, since
  // GoogleTest allows only one active capture per stream and the next run would abort.
  [[nodiscard]] Status run(std::string* trace = nullptr) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Status status = company.simulate_company(decisions, factors);
    const std::string errors = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    if (trace) *trace = errors;
    return status;
  }
};

TEST_F(CompanyMonth, BooksPersonnelInvestmentsMachinesOutputAndWarehousesInThatOrder) {
  std::string trace;
  ASSERT_TRUE(run(&trace));
  ASSERT_EQ(company.Reports.size(), 1u);
  const Report& report = company.Reports.back();
  EXPECT_EQ(report.Month, 3);
  // The whole list is compared, so an added, missing or moved line fails here. The positions 5 and
  // 6 read further down rely on this order.
  EXPECT_EQ(fixture::names(report.Balance_sheet.Invoice_log),
            (std::vector<std::string>{
                "Severance pay for production employees", "Pay for production employees", "Pay for marketing employees",
                "Production personelle training", "Marketing personelle training", "Marketing investment",
                "Quality development investment", "Ecology development investment", "Durability development investment",
                "Machine depreciation", "Purchase of machines", "Material costs", "Energy costs",
                "Warehouse depreciation", "Purchase of warehouses"}));
  EXPECT_EQ(fixture::names(report.Balance_sheet.Assets), (std::vector<std::string>{"Machines", "Warehouses"}));
  EXPECT_EQ(trace,
            "Simulatig personelle\nCalculating product stats\nCalculating production\nPurchasing machines\n"
            "Assigning workers\nSorting Employees\nProducing products\nCalculating logistics\n");

  const FinanceReportEntry& marketing = report.Balance_sheet.Invoice_log[5];
  EXPECT_EQ(marketing.Value, -1000.0);
  EXPECT_EQ(marketing.Group, group_value(Finance_entry_group::marketing));
  EXPECT_EQ(marketing.Info, "Basic investment in marketing, the quantity of marketing");
  const FinanceReportEntry& quality = report.Balance_sheet.Invoice_log[6];
  EXPECT_EQ(quality.Group, group_value(Finance_entry_group::product_development));
  // -0.0 == 0.0 holds in floating point, so an equality check could not see the sign; signbit can.
  EXPECT_TRUE(std::signbit(quality.Value)) << "an investment of 0 is booked as -0";

  const Production_report& production = report.Production_report;
  // Machines are purchased before workers are assigned, so the new machine is already there, but
  // the one employee left over does not get it running.
  EXPECT_EQ(production.Base_production, 15000) << "4 of the 5 employees work; the new machine stands idle";
  EXPECT_EQ(company.Items_in_storage, production.Base_production + production.Bonus_production);
  EXPECT_EQ(production.Warehouses_bought, 1);
  // Training raises skill 1.0 by 0.1 before the product statistics are calculated, so the product
  // sees the trained skill of the same month.
  EXPECT_EQ(company.Offer.Product.Skill_factor, 1.1f);
  // The budget of 1000 alone would give exactly 1000; the excess comes from the two marketing
  // employees.
  EXPECT_GT(company.Offer.Marketing_strength, 1000.0f);
  ASSERT_EQ(company.Decision_history.size(), 1u);
  EXPECT_EQ(company.Decision_history.back(), decisions);
}

TEST_F(CompanyMonth, TheAskedPriceIsThePriceFromThisMonthOnAndZeroKeepsIt) {
  company.Offer.Price = 100.0f;
  decisions.Selling_price = 80.0f;
  ASSERT_TRUE(run());
  EXPECT_EQ(company.Offer.Price, 80.0f);

  // The factors still say month 3, so the first run's report is removed before the same month is
  // simulated again. The price of 80 stays on the offer, which is what the second run has to keep.
  company.Reports = List<Report>::empty_list();
  decisions.Selling_price = 0.0f;
  ASSERT_TRUE(run());
  EXPECT_EQ(company.Offer.Price, 80.0f) << "0 asks for no change";
}

TEST(PromotionStrength, RemembersAShareOfLastMonthOnlyUnderTheRule) {
  Rules rules;
  EXPECT_EQ(promotion_strength(1000.0f, 5000.0f, rules), 1000.0f) << "neutral: this month alone";
  // With a memory of 0.5 the strength is 1000 + 0.5 × 5000 = 3500. The next check feeds that
  // result back as last month's strength with no new promotion, which leaves half of it, 1750.
  rules.Promotion_memory = 0.5f;
  EXPECT_EQ(promotion_strength(1000.0f, 5000.0f, rules), 3500.0f);
  EXPECT_EQ(promotion_strength(0.0f, 3500.0f, rules), 1750.0f) << "fades once it stops";
}

TEST_F(CompanyMonth, NegativeBonusStillAddsBasePlusBonusToTheStock) {
  company.Items_in_storage = 100;
  for (Employee& e : company.Production_personelle) e.Skill = 0.4f;  // 0.5 after training
  ASSERT_TRUE(run());
  const Production_report& production = company.Reports.back().Production_report;
  // The sign is checked first; with a bonus of zero or more, the stock equation below would not
  // prove that a negative bonus is subtracted.
  EXPECT_LT(production.Bonus_production, 0);
  EXPECT_EQ(company.Items_in_storage, 100 + production.Base_production + production.Bonus_production);
}

TEST_F(CompanyMonth, WithoutProductionEmployeesTheProductFactorsAreZeroNotUndefined) {
  // An average over nobody would be 0 / 0, which is NaN in floating point. The layoff is cleared
  // as well, so the group is simply empty for the whole month.
  company.Production_personelle = List<Employee>::empty_list();
  decisions.New_hires_in_production = 0;
  ASSERT_TRUE(run());
  const Product& product = company.Offer.Product;
  EXPECT_EQ(product.Skill_factor, 0.0f);
  // Skill is a factor of quality, so a skill of 0 takes the quality to 0 whatever the material and
  // the development are.
  EXPECT_EQ(product.Quality_factor, 0.0f);
  EXPECT_EQ(product.Ecology_factor, 3.0f);  // (50 / 10 + 1 + 0) × 0.5
}

TEST_F(CompanyMonth, AFailedMonthKeepsItsReportAndAddsNoHistory) {
  struct Case {
    std::function<void(Decisionsold&)> mistake;
    std::string error;
    // The name of the last ledger line booked before the error, which shows how far the month got.
    std::string last_entry;
  };
  // The mistakes fail in three different phases: personnel after pay but before training, machines
  // after the investments but before depreciation, and warehouses after energy but before their
  // depreciation. Selling two warehouses is one more than the company owns.
  const Case cases[] = {
      {[](Decisionsold& d) { d.Working_hours_for_marketing = 0.0f; }, "working hours must be > 0h",
       "Pay for marketing employees"},
      {[](Decisionsold& d) { d.Purchase_of_machines = -1; }, "machines_to_purchase is less than 0",
       "Durability development investment"},
      {[](Decisionsold& d) { d.Purchase_of_warehouses = -2; }, "can't sell more warehouses than you have",
       "Energy costs"},
  };
  // A failed run leaves its report behind, so each case starts again from these copies. Otherwise
  // the second case would find two reports and the first case's mistake still in the decisions.
  const Company fresh = company;
  const Decisionsold usual = decisions;
  for (const Case& c : cases) {
    company = fresh;
    decisions = usual;
    c.mistake(decisions);
    const Status status = run();
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), c.error);
    ASSERT_EQ(company.Reports.size(), 1u);
    EXPECT_EQ(company.Reports.back().Month, 3);
    EXPECT_EQ(company.Reports.back().Balance_sheet.Invoice_log.back().Name, c.last_entry);
    // Decisions enter the history only when the month succeeds, so the list is still null as in a
    // new company.
    EXPECT_TRUE(company.Decision_history.is_null());
    // A refused sale must not have removed some of the warehouses before the error was noticed.
    EXPECT_EQ(company.Warehouses, fresh.Warehouses) << c.error;
  }
}

}  // namespace
}  // namespace kavro
