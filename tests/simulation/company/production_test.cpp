// Tests of the production phase: machine output, depreciation and trading, assignment, costs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "simulation/company/production.h"
#include "simulation/records/company.h"
#include "tests/simulation/company/company_fixture.h"

namespace kavro {
namespace {

using fixture::employee;
using fixture::employees;
using fixture::machine;

// A machine with the given workers assigned.
Machine staffed(std::vector<std::int64_t> assigned, std::int64_t minimum = 3) {
  // The minimum decides whether the machine runs at all, so the cases choose it themselves; by
  // default three workers have to be assigned.
  Machine m = machine(15000, 100000.0f, 5, minimum);
  m.Assigned_workers_ids = List<std::int64_t>(std::move(assigned));
  return m;
}

// The base is capacity × hours / 8, and the bonus is the base × (skill × motivation - 1). For 4
// hours at motivation 0.5 that gives 15000 × 4 / 8 = 7500, and 7500 × (0.5 - 1) = -3750.
TEST(MachineProduction, BaseFromCapacityAndHoursBonusFromSkillAndMotivation) {
  struct Case {
    float skill;
    float motivation;
    float hours;
    std::int64_t base;
    std::int64_t bonus;
  };
  const Case cases[] = {
      {1.1f, 1.0f, 8.0f, 15000, 1500},    // the check value
      {1.0f, 1.0f, 10.0f, 18750, 0},      // 10 hours: 1.25 × capacity
      {0.75f, 1.0f, 8.0f, 15000, -3750},  // skill × motivation below 1: negative bonus
      {1.0f, 0.5f, 4.0f, 7500, -3750},
  };
  for (const Case& c : cases) {
    // Three equal workers reach the default minimum of staffed(), and their averages are simply
    // the values of the case.
    List<Employee> workers{employee(0, c.skill, c.motivation, c.hours), employee(1, c.skill, c.motivation, c.hours),
                           employee(2, c.skill, c.motivation, c.hours)};
    // The calculation prints a trace to standard output; capturing it keeps the test log readable.
    testing::internal::CaptureStdout();
    const auto output = calculate_machine_production(staffed({0, 1, 2}), workers);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(output);
    EXPECT_EQ(output->base, c.base) << c.skill << " " << c.motivation << " " << c.hours;
    EXPECT_EQ(output->bonus, c.bonus) << c.skill << " " << c.motivation << " " << c.hours;
  }
}

TEST(MachineProduction, AveragesTheAssignedWorkersAndTracesThem) {
  // Ids differ from list positions, so workers must be looked up by Id. Employee 9 is not
  // assigned, and the 5.0 values would visibly shift the averages if that employee were counted.
  List<Employee> workers{employee(7, 1.0f, 1.0f), employee(3, 1.2f, 0.8f), employee(9, 5.0f, 5.0f)};
  testing::internal::CaptureStdout();
  // The averages are (1.0 + 1.2) / 2 = 1.1 for skill and (1.0 + 0.8) / 2 = 0.9 for motivation. The
  // minimum is lowered to 2 so that two workers are enough.
  const auto output = calculate_machine_production(staffed({7, 3}, 2), workers);
  const std::string trace = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(output);
  EXPECT_EQ(trace,
            "machine base_production: 15000\nmachine skill: 1.100000\nmachine motivation: 0.900000\n"
            "machine working_hours: 8.000000\nWorkers assigned: 2\n");
  // Only the sum is checked: skill and motivation partly cancel out, leaving 150 less than the
  // base of 15000.
  EXPECT_EQ(output->base + output->bonus, 14850);  // 15000 × 1.1 × 0.9
}

TEST(MachineProduction, BelowTheMinimumNothingAndNoTrace) {
  List<Employee> workers = employees(2);
  testing::internal::CaptureStdout();
  // Two workers against a minimum of three is a normal result of zero, not an error; the machine
  // simply stands idle.
  const auto output = calculate_machine_production(staffed({0, 1}), workers);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  ASSERT_TRUE(output);
  EXPECT_EQ(output->base, 0);
  EXPECT_EQ(output->bonus, 0);
}

TEST(MachineProduction, FailsForABrokenMachineAnUnknownWorkerOrAnOutputBeyondCounting) {
  List<Employee> workers = employees(3);
  struct Case {
    Machine machine;
    std::string error;
  };
  // With the largest capacity an int64 holds, the output no longer fits the counter and has to
  // come back as an error instead of a converted number.
  Machine huge = staffed({0, 1, 2});
  huge.Production_capacity = std::numeric_limits<std::int64_t>::max();
  // With nobody assigned and a minimum of -1, a check of the head count alone would let the
  // machine through (0 is not below -1) and average over no workers, so the minimum itself has to
  // be checked.
  const Case cases[] = {{staffed({0, 1, 2}, 0), "machine.Minimum_workers <= 0"},
                        {staffed({}, -1), "machine.Minimum_workers <= 0"},
                        {staffed({0, 42, 2}), "could not find employee with Id 42"},
                        {huge, "machine production is out of range"}};
  for (const Case& c : cases) {
    const auto output = calculate_machine_production(c.machine, workers);
    ASSERT_FALSE(output);
    EXPECT_EQ(output.error(), c.error);
  }
}

TEST(Machines, DepreciatesThenSellsFromTheFrontThenBuys) {
  // One machine is bought and one sold. Depreciation of 10 per cent comes first: 90000 becomes
  // 81000 and 50000 becomes 45000. The front machine then sells for its lowered 81000, and the new
  // one joins at the back with its full 100000.
  const auto result = calculate_machines({machine(15000, 90000.0f), machine(20000, 50000.0f)}, 1, 1,
                                         machine(15000, 100000.0f), Production_report{}, fixture::factors());
  ASSERT_TRUE(result);
  // One line of each kind for all machines.
  EXPECT_EQ(fixture::names(result->invoice),
            (std::vector<std::string>{"Machine depreciation", "Selling of machines", "Purchase of machines"}));
  // The depreciation line includes the machine that is sold in the same month: 9000 + 5000.
  EXPECT_EQ(fixture::values(result->invoice), (std::vector<double>{-9000.0 - 5000.0, 81000.0, -100000.0}));
  // Depreciation lowers a book value without moving money, while selling and buying do move cash.
  EXPECT_FALSE(result->invoice[0].Cash_cost);
  EXPECT_TRUE(result->invoice[1].Cash_cost);
  EXPECT_TRUE(result->invoice[2].Cash_cost);
  EXPECT_EQ(result->invoice[1].Group, group_value(Finance_entry_group::investments));
  ASSERT_EQ(result->machines.size(), 2u);
  EXPECT_EQ(result->machines[0].Value, 45000.0f);
  EXPECT_EQ(result->machines[1].Value, 100000.0f) << "a machine bought this month is not depreciated";
  EXPECT_EQ(fixture::names(result->assets), (std::vector<std::string>{"Machines"}));
  // Assets are valued after the trades, so the sold machine is gone and the new one is in.
  EXPECT_EQ(fixture::values(result->assets), (std::vector<double>{45000.0 + 100000.0}));
  EXPECT_EQ(result->assets[0].Info, "Machines, with help of employees, produce your product");
  EXPECT_EQ(result->report.Machines_sold, 1);
  EXPECT_EQ(result->report.Machines_purchased, 1);
}

TEST(Machines, RefusesBadCountsBeforeChangingAnything) {
  struct Case {
    std::int64_t purchase;
    std::int64_t sell;
    std::string error;
  };
  // Two machines are held in each case, so selling 3 is one too many. In the last case adding the
  // two held machines to the largest int64 would overflow; the purchase still has to be refused
  // with its proper text.
  const Case cases[] = {{0, -1, "machines_to_sell is less than 0"},
                        {-1, 0, "machines_to_purchase is less than 0"},
                        {0, 3, "can't sell more machines than you have"},
                        {1'000'000'000'000, 0, "buying 1000000000000 machines would exceed the limit of 1000 held"},
                        {std::numeric_limits<std::int64_t>::max(), 2,
                         "buying 9223372036854775807 machines would exceed the limit of 1000 held"}};
  for (const Case& c : cases) {
    const auto result = calculate_machines({machine(), machine()}, c.purchase, c.sell, machine(), Production_report{},
                                           fixture::factors());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), c.error);
  }
  // The boundary of the rule above: 2 held and 2 sold is accepted.
  EXPECT_TRUE(calculate_machines({machine(), machine()}, 0, 2, machine(), Production_report{}, fixture::factors()))
      << "selling every machine held is allowed";
}

// Capacity identifies a machine in the order checks, since the machines compared there differ in
// it.
std::vector<std::int64_t> capacities(const List<Machine>& machines) {
  std::vector<std::int64_t> result;
  for (const Machine& m : machines) result.push_back(m.Production_capacity);
  return result;
}

TEST(AssignWorkers, FillsTheMachinesInOrderAndNeverTheLowestScoredEmployee) {
  struct Case {
    std::int64_t employees;
    std::int64_t surplus;
    std::size_t on_fifth_machine;
  };
  // Five machines with 5 places each need 25 workers. One employee is always left out, so the
  // surplus is max(employees - 1, 0) - 25: 25 employees give -1, 30 give 4, and with none it stays
  // at -25 instead of -26.
  const Case cases[] = {{25, -1, 4}, {26, 0, 5}, {30, 4, 5}, {3, -23, 0}, {1, -25, 0}, {0, -25, 0}};
  for (const Case& c : cases) {
    const Assignment assignment =
        assign_workers(List<Machine>(std::vector<Machine>(5, machine())), employees(c.employees));
    EXPECT_EQ(assignment.worker_surplus, c.surplus) << c.employees << " employees";
    // Machines fill one after the other, so the fifth takes what the first four leave: of 24
    // usable workers, 20 are placed before it and 4 remain.
    EXPECT_EQ(assignment.machines[4].Assigned_workers_ids.size(), c.on_fifth_machine) << c.employees << " employees";
  }
  const Assignment idle = assign_workers(List<Machine>::empty_list(), employees(4));
  // The one who never works is left out of the surplus even when there is nothing to work on: 4 -
  // 1 = 3.
  EXPECT_EQ(idle.worker_surplus, 3);
  EXPECT_EQ(assign_workers(List<Machine>::empty_list(), List<Employee>::empty_list()).worker_surplus, 0)
      << "without machines nobody is missing";
}

TEST(AssignWorkers, BestScoresFirstHighestCapacityFirstAndEqualKeysKeepTheirOrder) {
  // 20 employees: scores of 1.0 except Id 5 (best) and Id 0 (worst); the list is longer than 12.
  List<Employee> staff = employees(20);
  // The best and the worst employee owe their place to different fields, so the score must depend
  // on both skill and motivation. All the others tie and must keep their list order.
  staff[5].Skill = 2.0f;
  staff[0].Motivation = 0.5f;
  List<Machine> machines;
  // The value holds the position in the original list, which makes the new order readable
  // afterwards. Only the machine at position 3 has a higher capacity; the other 13 tie. A list
  // this long matters because an unstable sort may still happen to keep ties in order in a short
  // one.
  for (int i = 0; i < 14; ++i) machines.push_back(machine(i == 3 ? 20000 : 15000, static_cast<float>(i), 2, 1));
  // No employee has Id 99, so it would stand out among the assigned Ids if the old list were not
  // cleared first.
  machines.front().Assigned_workers_ids = List<std::int64_t>{99};

  const Assignment assignment = assign_workers(machines, staff);
  std::vector<float> order;
  for (const Machine& m : assignment.machines) order.push_back(m.Value);
  // The largest machine moves to the front, and the rest follow in their old order.
  EXPECT_EQ(order, (std::vector<float>{3, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  std::vector<std::int64_t> assigned;
  for (const Machine& m : assignment.machines) {
    for (const std::int64_t id : m.Assigned_workers_ids) assigned.push_back(id);
  }
  // 14 machines with 2 places each offer 28 places for 19 usable workers, so everyone except Id 0
  // appears exactly once, best score first, and the last machines stay empty.
  EXPECT_EQ(assigned, (std::vector<std::int64_t>{5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}))
      << "Id 0 scores lowest and never works; an old assignment does not carry over";
  // Sorting by score must work on a copy: Id 0 has the lowest score yet is still first in the
  // caller's list.
  EXPECT_EQ(fixture::ids(staff)[0], 0) << "the company's own list keeps its order";
}

TEST(Produce, SumsEveryMachineAndBooksMaterialAndEnergy) {
  List<Employee> staff{employee(0, 1.1f), employee(1, 1.1f), employee(2, 1.1f), employee(3)};
  // Its single worker is below the minimum of three, so it adds nothing to the output but still
  // counts for energy and for the average.
  const List<Machine> machines{staffed({0, 1, 2}), staffed({3})};  // the second stands idle
  Product product;
  product.Material_use = 2.0f;
  testing::internal::CaptureStdout();
  const auto output = produce(machines, product, Production_report{}, fixture::factors(), staff);
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(output);
  const Production_report& report = output->report;
  // From here one figure leads to the next: 15000 × 1.1 = 16500 units, at 2.0 material each 33000,
  // and over two machines, the idle one included, an average of 8250.
  EXPECT_EQ(report.Base_production, 15000);
  EXPECT_EQ(report.Bonus_production, 1500);
  EXPECT_EQ(report.Products_produced, 16500);
  EXPECT_EQ(report.Material_used, 33000.0f);
  EXPECT_EQ(report.Energy_used, 1.0f) << "an idle machine uses its energy too";
  EXPECT_EQ(report.Avg_machine_productivity, 8250.0f);
  EXPECT_EQ(fixture::names(output->invoice), (std::vector<std::string>{"Material costs", "Energy costs"}));
  // Material is 33000 × 10, and energy is 1.0 used × 96.2. Both are costs and so are booked as
  // negative values.
  EXPECT_EQ(fixture::values(output->invoice), (std::vector<double>{-330000.0, -96.2}));
  EXPECT_EQ(output->invoice[1].Info, "The cost of energy used by machines in production");
  EXPECT_EQ(output->invoice[0].Group, group_value(Finance_entry_group::production));
}

TEST(Produce, UnderTheRulesMaterialQualityAndEcologicalEnergyCostPerUnit) {
  Rules rules;
  // The quality surcharge applies per unit of material and per step above quality 1: at 11 the
  // price is 10 + 4 × 10 = 50, so 33000 units cost 1650000. The ecological surcharge applies per
  // product for the chosen share: 2 × 16500 × 50 / 100 = 16500 on top of 48.1.
  rules.Material_quality_cost = 4;
  rules.Ecological_energy_cost = 2;
  Product product;
  product.Material_use = 2.0f;
  product.Material_quality = 11;
  const List<Machine> machines{staffed({0, 1, 2})};
  const struct {
    float quality, ecological_share;
    std::vector<double> costs;
  } cases[] = {
      {1, 0, {-330000.0, -48.1}},                       // the plain prices (one machine's energy)
      {11, 0, {-(10.0 + 4 * 10) * 33000, -48.1}},       // ten quality steps up
      {1, 50, {-330000.0, -(48.1 + 2 * 16500 * 0.5)}},  // half the energy ecological
  };
  for (const auto& c : cases) {
    List<Employee> staff{employee(0, 1.1f), employee(1, 1.1f), employee(2, 1.1f), employee(3)};
    product.Material_quality = c.quality;
    testing::internal::CaptureStdout();
    const auto output =
        produce(machines, product, Production_report{}, fixture::factors(), staff, rules, c.ecological_share);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(output);
    // Both settings change costs only; the number of products stays the same in every case.
    EXPECT_EQ(output->report.Products_produced, 16500);
    const std::vector<double> costs = fixture::values(output->invoice);
    ASSERT_EQ(costs.size(), 2u);
    // A tolerance, because the expected sums are formed in double and may round differently from
    // the calculation.
    EXPECT_NEAR(costs[0], c.costs[0], 0.005) << c.quality;
    EXPECT_NEAR(costs[1], c.costs[1], 0.005) << c.ecological_share;
  }
}

TEST(Produce, WithoutMachinesNothingAndAnAverageOfZero) {
  List<Employee> staff = employees(3);
  const auto output = produce(List<Machine>::empty_list(), Product{}, Production_report{}, fixture::factors(), staff);
  ASSERT_TRUE(output);
  EXPECT_EQ(output->report.Products_produced, 0);
  EXPECT_EQ(output->report.Energy_used, 0.0f);
  // The average divides by the number of machines, so an empty list needs its own answer instead
  // of 0 / 0.
  EXPECT_EQ(output->report.Avg_machine_productivity, 0.0f);
}

class ProductionPhase : public ::testing::Test {
 protected:
  // The smaller machine comes first, so a reordering by capacity shows. Eleven employees fill both
  // machines with 5 each and leave out the one who never works, which makes the surplus exactly 0.
  Company company = [] {
    Company c = fixture::company_in_month();
    c.Production_personelle = employees(11);
    c.Machines = List<Machine>{machine(15000, 90000.0f), machine(20000, 90000.0f)};
    return c;
  }();
  Decisionsold decisions = fixture::quiet_decisions();

  // Looks up the last report on each call, so after a new report is pushed it gives the new
  // month's sheet and not the old one.
  Balance_sheet& sheet() { return company.Reports.back().Balance_sheet; }
  // The capture is closed before the status is returned, on failure too: GoogleTest allows only
  // one capture per stream, so one left open would abort the next run().
  [[nodiscard]] Status run() {
    testing::internal::CaptureStdout();
    Status status = company.calculate_production(decisions, fixture::factors(), sheet());
    testing::internal::GetCapturedStdout();
    return status;
  }
};

TEST_F(ProductionPhase, ReordersByCapacitySoNextMonthsSaleTakesTheLargest) {
  ASSERT_TRUE(run());
  // The phase stores the machines in the order used for assigning workers, largest first, and the
  // next month starts from that order.
  EXPECT_EQ(capacities(company.Machines), (std::vector<std::int64_t>{20000, 15000}));
  EXPECT_EQ(company.Reports.back().Production_report.Base_production, 35000);
  EXPECT_EQ(company.Reports.back().Production_report.Worker_surplus, 0);

  // The second month needs a report of its own; otherwise its lines would land in the first
  // month's log and the index below would point at an old line.
  company.Reports.push_back(Report{});
  decisions.Selling_of_machines = 1;
  ASSERT_TRUE(run());
  // Selling takes from the front, which now holds the machine of 20000.
  EXPECT_EQ(capacities(company.Machines), (std::vector<std::int64_t>{15000}));
  EXPECT_EQ(sheet().Invoice_log[1].Name, "Selling of machines");
  EXPECT_EQ(sheet().Invoice_log[1].Value, 72900.0);  // 90000 depreciated twice by 10 per cent
}

TEST_F(ProductionPhase, ABadCountFailsTheMonthWithItsTextOnStandardError) {
  decisions.Selling_of_machines = -1;
  const List<Machine> before = company.Machines;
  // Standard error is captured here and standard output inside run(); as they are separate
  // streams, the two captures may overlap.
  testing::internal::CaptureStderr();
  const Status status = run();
  const std::string trace = testing::internal::GetCapturedStderr();
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error(), "machines_to_sell is less than 0");
  EXPECT_EQ(trace, "Purchasing machines\nmachines_to_sell is less than 0\n");
  // A refused count must not leave half a month behind: even the depreciation, which normally
  // comes before the trades, has not been applied.
  EXPECT_EQ(company.Machines, before);
  // The log is still null, not merely empty, so no line was ever booked.
  EXPECT_TRUE(sheet().Invoice_log.is_null());
}

TEST_F(ProductionPhase, ABrokenMachineFailsTheMonth) {
  // Breaks the machine after the company is built, so the trades go through and the error comes
  // only when the output is calculated.
  company.Machines[1].Minimum_workers = 0;
  testing::internal::CaptureStderr();
  const Status status = run();
  const std::string trace = testing::internal::GetCapturedStderr();
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error(), "machine.Minimum_workers <= 0");
  // Looks for the line within the trace instead of comparing all of it, because the phase writes
  // other progress lines to the same stream.
  EXPECT_NE(trace.find("machine.Minimum_workers <= 0\n"), std::string::npos);
}

}  // namespace
}  // namespace kavro
