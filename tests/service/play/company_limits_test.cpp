// A company at every limit (machines, employees of both groups, warehouses): it runs its months,
// the next unit past a limit is refused, and what it keeps per month stays within the bound
// docs/RULES.md gives.
#include <cstdint>
#include <string>

#include "simulation/checks/company_limits.h"
#include "simulation/save/binary_form.h"
#include "tests/service/service_fixture.h"

namespace kavro::service_testing {
namespace {

// What docs/RULES.md promises a company at every limit keeps of one month, at most.
constexpr std::size_t most_report_bytes = 4'000;

class Company_limits : public Service_test {
 protected:
  void SetUp() override {
    folder_.write_sim_config(shipped_sim_config_with_population(500));
    ASSERT_EQ(ok("Initial_app_load"), "null");
    ASSERT_EQ(ok("New_simulation"), "-1");
  }
  std::string submit_failure(const Decisionsold& decisions) {
    std::string arguments = "[0,";
    arguments += json::write(decisions);
    arguments += ']';
    return failure("Submit_decisions", arguments);
  }
  // The bytes one month's report of company 0 takes in its binary form (close to its memory).
  std::size_t report_bytes(std::int64_t month) {
    Report report;
    EXPECT_TRUE(
        json::read_text(ok("Get_financial_report", "[0," + std::to_string(month) + "]"), report.Financial_Report));
    for (const char* category : {"Assets", "Liabilities", "Income_statement"}) {
      List<FinanceReportEntry> lines;
      EXPECT_TRUE(
          json::read_text(ok("Get_accounting_data", "[0," + std::to_string(month) + ",\"" + category + "\"]"), lines));
      report.Balance_sheet.Invoice_log.items().insert(report.Balance_sheet.Invoice_log.end(), lines.begin(),
                                                      lines.end());
    }
    std::string bytes;
    binary::Writer(bytes).put(report);
    return bytes.size();
  }
};

TEST_F(Company_limits, ACompanyAtEveryLimitRunsItsMonthsAndGoesNoFurther) {
  const auto start = record<Company_state>("Get_company_state", "[0]");
  Decisionsold grow = sensible_decisions();
  grow.Purchase_of_machines = max_machines - static_cast<std::int64_t>(start.Machines.size());
  grow.New_hires_in_production = max_employees - start.Production_staff.Head_count;
  grow.New_hires_in_marketing = max_employees - start.Marketing_staff.Head_count;
  grow.Purchase_of_warehouses = max_warehouses - static_cast<std::int64_t>(start.Warehouses.size());
  submit(grow);
  ASSERT_EQ(ok("Trigger_simulation", "[true]"), "0");

  const auto state = record<Company_state>("Get_company_state", "[0]");
  EXPECT_EQ(static_cast<std::int64_t>(state.Machines.size()), max_machines);
  EXPECT_EQ(static_cast<std::int64_t>(state.Warehouses.size()), max_warehouses);
  // Turnover may take a few of the hires in their first month.
  EXPECT_GT(state.Production_staff.Head_count, max_employees * 9 / 10);
  EXPECT_GT(state.Marketing_staff.Head_count, max_employees * 9 / 10);
  grow = sensible_decisions();
  grow.New_hires_in_production = max_employees - state.Production_staff.Head_count;
  grow.New_hires_in_marketing = max_employees - state.Marketing_staff.Head_count;
  submit(grow);
  ASSERT_EQ(ok("Trigger_simulation", "[true]"), "1");

  // More of any kind is refused by the month, which then leaves the game as it was.
  struct Case {
    void (*change)(Decisionsold&);
    const char* error;
  };
  const Case past_limits[] = {
      {[](Decisionsold& d) { d.Purchase_of_machines = 1; }, "buying 1 machines would exceed the limit of 1000 held"},
      {[](Decisionsold& d) { d.Purchase_of_warehouses = 1; },
       "buying 1 warehouses would exceed the limit of 1000 held"},
      // Turnover comes before hiring and may have made room for a few.
      {[](Decisionsold& d) { d.New_hires_in_production = max_employees; },
       "hiring 5000 production employees would exceed the limit of 5000 held"},
      {[](Decisionsold& d) { d.New_hires_in_marketing = max_employees; },
       "hiring 5000 marketing employees would exceed the limit of 5000 held"},
  };
  for (const Case& c : past_limits) {
    Decisionsold decisions = sensible_decisions();
    c.change(decisions);
    submit(decisions);
    EXPECT_EQ(failure("Trigger_simulation", "[true]"), c.error);
    EXPECT_EQ(ok("Get_simulation_step"), "1");
  }
  // A decision's range is what a company may hold: more than that is refused at the door.
  Decisionsold too_many = sensible_decisions();
  too_many.Purchase_of_machines = max_machines + 1;
  EXPECT_EQ(submit_failure(too_many), "Purchase of machines must be 1000 or less");

  // At every limit, each month keeps about the same, within the documented bound.
  Decisionsold shrink = sensible_decisions();
  shrink.Selling_of_machines = max_machines;
  shrink.New_hires_in_production = -max_employees;
  shrink.New_hires_in_marketing = -max_employees;
  shrink.Purchase_of_warehouses = -max_warehouses;
  submit(shrink);
  ASSERT_EQ(ok("Trigger_simulation", "[true]"), "2");
  for (std::int64_t month = 0; month <= 2; ++month) {
    EXPECT_LE(report_bytes(month), most_report_bytes) << "month " << month;
  }
  EXPECT_GT(report_bytes(1), most_report_bytes / 4) << "the bound is near what a company at every limit keeps";
}

}  // namespace
}  // namespace kavro::service_testing
