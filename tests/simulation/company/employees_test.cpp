// Tests of the personnel phase: turnover, layoffs, hires, pay, hours, training, motivation, order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "simulation/base/helper.h"
#include "simulation/base/random.h"
#include "simulation/company/employees.h"
#include "simulation/company/staff.h"
#include "tests/simulation/company/company_fixture.h"

namespace kavro {
namespace {

using fixture::employee;
using fixture::employees;
using fixture::ids;

// Ids equal positions here. Positions 1 and 3 go, while -1 and 9 lie outside the list and are
// ignored. Removing one position at a time would let the second 1 hit id 2, which had moved up.
TEST(DeleteByIndex, KeepsTheOthersInOrderAndRemovesARepeatedPositionOnce) {
  const List<Employee> left = delete_by_index(employees(5), {3, 1, 1, -1, 9});
  EXPECT_EQ(ids(left), (std::vector<std::int64_t>{0, 2, 4}));
}

TEST(Turnover, DrawsRoundedShareOfTheGroupAndNeverTheLastEmployee) {
  // draws counts the positions drawn, not the employees who left: the same position can come up
  // twice, and then only one person goes.
  struct Case {
    std::int64_t size;
    float share;
    std::int64_t draws;
  };
  // 6 × 0.08 = 0.48 rounds to no draw; 7 × 0.08 = 0.56 to one; more draws than employees are cut
  // to size − 1; a group of one has no position to draw from, so nobody leaves.
  const Case cases[] = {{6, 0.08f, 0}, {7, 0.08f, 1}, {4, 1.0f, 4}, {4, 5.0f, 3},
                        {1, 1.0f, 0},  {0, 1.0f, 0},  {5, -1.0f, 0}};
  // A fixed seed makes a failing run repeatable, and 200 runs per case give the random draw a
  // chance to reach the unlucky positions.
  random::set_seed(5);
  for (const Case& c : cases) {
    for (int run = 0; run < 200; ++run) {
      const Turnover_result result = turnover(employees(c.size), c.share);
      ASSERT_EQ(result.draws, c.draws) << c.size << " × " << c.share;
      ASSERT_LE(static_cast<std::int64_t>(result.employees.size()), c.size);
      // Repeated draws remove fewer people than were drawn, so only a range can be checked. For
      // size 4 with 4 draws, only the first three positions can be hit and at least one employee
      // stays.
      ASSERT_GE(static_cast<std::int64_t>(result.employees.size()), c.size - c.draws);
      // An empty group has no back() to look at. In the others the last id is size - 1, because
      // the fixture numbers employees by position.
      if (c.size > 0) {
        ASSERT_EQ(result.employees.back().Id, c.size - 1) << "the last employee left";
      }
    }
  }
}

// A negative count is the number of employees to lay off; laid_off reports how many really went,
// which is less when the group runs out.
TEST(Layoff, RemovesTheLowestScoresFrontFirstAndStopsWhenTheGroupIsEmpty) {
  List<Employee> group{employee(0, 1.2f), employee(1, 0.9f), employee(2, 1.0f), employee(3, 0.9f), employee(4, 1.1f)};
  const Layoff_result one = layoff(group, -1);
  EXPECT_EQ(one.laid_off, 1);
  EXPECT_EQ(ids(one.employees), (std::vector<std::int64_t>{0, 2, 3, 4})) << "the front of two equal scores goes";

  // The same group is passed again and has kept its five members. The scores 0.9, 0.9 and 1.0 go,
  // leaving ids 0 and 4 with 1.2 and 1.1.
  const Layoff_result three = layoff(group, -3);
  EXPECT_EQ(ids(three.employees), (std::vector<std::int64_t>{0, 4}));

  const Layoff_result beyond = layoff(group, -10);
  EXPECT_EQ(beyond.laid_off, 5);
  EXPECT_TRUE(beyond.employees.empty());

  // The smallest 64-bit integer has no positive counterpart, so negating it would overflow. The
  // count has to be handled without that.
  const Layoff_result extreme = layoff(group, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(extreme.laid_off, 5);

  // Zero and positive counts are no layoff, so the caller can pass the hiring decision as it is.
  for (const std::int64_t count : {0, 4}) {
    const Layoff_result none = layoff(group, count);
    EXPECT_EQ(none.laid_off, 0);
    EXPECT_EQ(none.employees, group);
  }
}

TEST(Hire, NumbersEachHireAsTheSmallestFreeIdOfTheListSoFar) {
  // With 0, 1 and 3 taken, the first hire fills the gap at 2 and the second continues at 4.
  const auto hired = hire({employee(0), employee(1), employee(3)}, 2, 0, 60000.0f, 8.0f, 1.0f);
  ASSERT_TRUE(hired);
  EXPECT_EQ(ids(*hired), (std::vector<std::int64_t>{0, 1, 3, 2, 4}));

  // The same numbers as asking generate_new_employee_id before every single hire.
  const std::vector<std::vector<std::int64_t>> starts{{}, {1, 2, 3}, {0, 0, 0}, {5, 7}, {9, 2, 0, 4, 4, 12}};
  for (const auto& start : starts) {
    List<Employee> expected = List<Employee>::empty_list();
    for (const std::int64_t id : start) expected.push_back(employee(id));
    // This must run before the loop below, which extends the same list to build the expected
    // result.
    const auto actual = hire(expected, 7, 0, 1.0f, 8.0f, 1.0f);
    for (int i = 0; i < 7; ++i) expected.push_back(employee(generate_new_employee_id(expected)));
    ASSERT_TRUE(actual);
    EXPECT_EQ(ids(*actual), ids(expected));
  }
}

TEST(Hire, GivesTheDecidedTermsAndADrawnSkill) {
  random::set_seed(11);
  const auto hired = hire(List<Employee>::empty_list(), 50, 1, 70000.0f, 9.0f, 1.0f);
  ASSERT_TRUE(hired);
  // The size is asserted first because the average below divides by a fixed 50.
  ASSERT_EQ(hired->size(), 50u);
  float skill_sum = 0.0f;
  for (const Employee& e : *hired) {
    EXPECT_EQ(e.Employee_type, 1);
    EXPECT_EQ(e.Salary, 70000.0f);
    EXPECT_EQ(e.Working_hours, 9.0f);
    EXPECT_EQ(e.Motivation, 1.0f);
    skill_sum += e.Skill;
  }
  // Skill is random, so only the mean is checked, within 0.05 of 1. The seed keeps the sample the
  // same as long as the draws happen in the same order.
  EXPECT_NEAR(skill_sum / 50.0f, 1.0f, 0.05f);
}

TEST(Hire, NothingForZeroOrLessAndAnErrorBeyondTheLimit) {
  const List<Employee> group = employees(3);
  EXPECT_EQ(hire(group, 0, 0, 1.0f, 8.0f, 1.0f), group);
  // Negative counts belong to layoff, so hire returns the group unchanged instead of reporting an
  // error.
  EXPECT_EQ(hire(group, -2, 0, 1.0f, 8.0f, 1.0f), group);
  const auto absurd = hire(group, 1'000'000'000'000, 0, 1.0f, 8.0f, 1.0f);
  ASSERT_FALSE(absurd);
  EXPECT_EQ(absurd.error(), "hiring 1000000000000 production employees would exceed the limit of 5000 held");
  // Adding the three employees already held to this count would overflow, so the limit has to be
  // checked without forming that sum.
  EXPECT_FALSE(hire(group, std::numeric_limits<std::int64_t>::max(), 1, 1.0f, 8.0f, 1.0f));
}

TEST(Payroll, RaisesEverySalaryAndBooksATwelfthOfEachInOneLine) {
  List<Employee> group{employee(3, 1.0f, 1.0f, 8.0f, 60000.0f, 0), employee(0, 1.0f, 1.0f, 8.0f, 50000.0f, 0)};
  // The raise comes before the pay: 60000 becomes 60600, a twelfth of which is 5050. The returned
  // employees keep the raised salary, so next month's raise builds on it.
  const Payroll_result pay = calculate_payroll(group, 0.01f);
  EXPECT_EQ(pay.employees[0].Salary, 60600.0f);
  EXPECT_EQ(pay.employees[1].Salary, 50500.0f);
  ASSERT_EQ(pay.pay_entries.size(), 1u);
  const FinanceReportEntry& line = pay.pay_entries[0];
  EXPECT_EQ(line.Name, "Pay for production employees");
  EXPECT_EQ(line.Value, -5050.0 - 4208.33);  // each salary a twelfth, rounded to cents: 50500 / 12 is 4208.33
  EXPECT_EQ(line.Group, group_value(Finance_entry_group::personelle));
  EXPECT_TRUE(line.Cash_cost);
  EXPECT_EQ(line.Info, "2 employees, each paid a twelfth of the yearly salary");
  EXPECT_TRUE(calculate_payroll(List<Employee>::empty_list(), 0.01f).pay_entries.empty()) << "nobody, no line";
}

TEST(WorkingHours, RefusesHoursThatAreNotAboveZero) {
  // NaN is included because every ordered comparison with it is false: a test for hours <= 0 would
  // let it through, while requiring hours > 0 refuses it.
  for (const float hours : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    const auto result = set_working_hours(employees(2), hours);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "working hours must be > 0h");
  }
  const auto set = set_working_hours(employees(2), 10.0f);
  ASSERT_TRUE(set);
  for (const Employee& e : *set) EXPECT_EQ(e.Working_hours, 10.0f);
}

TEST(Training, AddsTheRelativeGainPerHeadAndATenth) {
  // The budget is shared, so 2000 for two employees is 1000 each. The rule is skill × (1 + share /
  // 1000) + 0.1, which takes 1.5 to 3.1.
  const List<Employee> trained = train_employees({employee(0, 1.0f), employee(1, 1.5f)}, 2000.0f);
  EXPECT_FLOAT_EQ(trained[0].Skill, 2.1f);  // 1000 per head doubles the skill before the 0.1
  EXPECT_FLOAT_EQ(trained[1].Skill, 3.1f);
  // An empty group has no head count to divide the budget by and must come back empty.
  EXPECT_TRUE(train_employees(List<Employee>::empty_list(), 5000.0f).empty());
}

TEST(Training, StopsAtTheCeilingAndNeverLowersASkillAboveIt) {
  struct Case {
    float skill, investment_per_head, ceiling, expected;
  };
  // The first three rows follow one employee through three months: 1.0, 2.1, 4.3 and then the
  // ceiling of 5. The last row shows that the free tenth is capped as well, since 2.0 + 0.1 would
  // pass 2.05.
  const Case cases[] = {
      {1.0f, 1000.0f, 5.0f, 2.1f},                               // below the ceiling the rule is unchanged: 2s + 0.1
      {2.1f, 1000.0f, 5.0f, 4.3f}, {4.3f, 1000.0f, 5.0f, 5.0f},  // would be 8.7
      {5.0f, 1e9f, 5.0f, 5.0f},    {6.0f, 1000.0f, 5.0f, 6.0f},  // a skill already above it stays
      {2.0f, 0.0f, 2.05f, 2.05f},
  };
  for (const Case& c : cases) {
    const List<Employee> trained = train_employees({employee(0, c.skill)}, c.investment_per_head, c.ceiling);
    EXPECT_FLOAT_EQ(trained[0].Skill, c.expected) << c.skill << " trained with " << c.investment_per_head;
  }
}

TEST(Motivation, CheckValueOfAnUntrainedEmployeeAtTheMinimumWage) {
  const List<Employee> before{employee(0, 1.0f, 1.0f, 8.0f, 60000.0f)};
  const List<Employee> trained = train_employees(before, 0.0f);
  EXPECT_EQ(trained[0].Skill, 1.1f);
  // Motivation needs both the trained and the untrained list, so the caller has to keep a copy
  // from before training.
  const auto motivated = calculate_motivation(trained, before, 60000.0f, 1.0f);
  ASSERT_TRUE(motivated);
  EXPECT_EQ((*motivated)[0].Motivation, 0.99259257f);

  // Employees are paired by position in the two lists, so one against two is refused instead of
  // reading past the shorter list.
  const auto mismatched = calculate_motivation(trained, employees(2), 60000.0f, 1.0f);
  ASSERT_FALSE(mismatched);
  EXPECT_EQ(mismatched.error(), "employees_after_calculations not the same length as employees_before_calculations");
}

// Runs the personnel phase on its own. simulate_company is not involved, so the company must
// already hold an open report for the phase to book into.
class PersonnelPhase : public ::testing::Test {
 protected:
  Company company = [] {
    Company c = fixture::company_in_month();
    c.Production_personelle = employees(4, 1.0f, 0);
    c.Marketing_personelle = employees(2, 1.0f, 1);
    return c;
  }();
  Decisionsold decisions = fixture::quiet_decisions();

  // Looks up the newest report at each call, so it shows the lines booked by the phase that has
  // just run.
  const List<FinanceReportEntry>& log() const { return company.Reports.back().Balance_sheet.Invoice_log; }
};

TEST_F(PersonnelPhase, BooksSeverancePayAndTrainingInOrder) {
  decisions.New_hires_in_production = -1;
  decisions.New_hires_in_marketing = 1;
  // The wage offered to new marketing staff; it matters only because this month hires one.
  decisions.Base_pay_for_marketing = 60000.0f;
  decisions.Severance_for_production_personelle = 3000.0f;
  decisions.Investment_in_production_training = 500.0f;
  ASSERT_TRUE(company.simulate_employees(decisions, fixture::factors()));

  EXPECT_EQ(fixture::names(log()),
            (std::vector<std::string>{"Severance pay for production employees", "Pay for production employees",
                                      "Pay for marketing employees", "Production personelle training",
                                      "Marketing personelle training"}));
  // One employee laid off at 3000 each; the severance is an expense and therefore negative.
  EXPECT_EQ(log()[0].Value, -3000.0);
  EXPECT_EQ(log()[0].Group, group_value(Finance_entry_group::severance));
  EXPECT_EQ(log()[1].Info, "3 employees, each paid a twelfth of the yearly salary");
  EXPECT_EQ(log()[2].Info, "3 employees, each paid a twelfth of the yearly salary") << "the hire is paid too";
  EXPECT_EQ(log()[3].Value, -500.0);
  EXPECT_EQ(log()[3].Group, group_value(Finance_entry_group::employee_training));
  EXPECT_TRUE(std::signbit(log()[4].Value)) << "a training budget of 0 is still booked, as -0";
  // The same value as in the motivation check above, now reached through the whole phase.
  EXPECT_EQ(company.Marketing_personelle[0].Motivation, 0.99259257f);
  // New employees are appended, so index 2 is the hire, who joined with a motivation of 1.
  EXPECT_NE(company.Marketing_personelle[2].Motivation, 1.0f) << "a hire's first motivation is recomputed";
}

// Nothing is rolled back when a phase fails: the steps before the error keep their effect.
// Production works 10 hours from now on, while marketing keeps its 8.
TEST_F(PersonnelPhase, ZeroMarketingHoursFailAfterProductionHoursAndPayButBeforeTraining) {
  decisions.Working_hours_for_production = 10.0f;
  decisions.Working_hours_for_marketing = 0.0f;
  const Status status = company.simulate_employees(decisions, fixture::factors());
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error(), "working hours must be > 0h");
  for (const Employee& e : company.Production_personelle) EXPECT_EQ(e.Working_hours, 10.0f);
  for (const Employee& e : company.Marketing_personelle) EXPECT_EQ(e.Working_hours, 8.0f);
  EXPECT_EQ(log().size(), 2u) << "the two groups' pay lines and no training line";
  EXPECT_EQ(log().back().Name, "Pay for marketing employees");
}

TEST_F(PersonnelPhase, AnAbsurdHireFailsAndKeepsTheGroup) {
  decisions.New_hires_in_production = 1'000'000'000'000'000;
  const Status status = company.simulate_employees(decisions, fixture::factors());
  ASSERT_FALSE(status);
  // The error arrives in place of a new list, so the company's group is not replaced.
  EXPECT_EQ(company.Production_personelle.size(), 4u);
}

}  // namespace
}  // namespace kavro
