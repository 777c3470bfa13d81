// Tests of the records' own operations and of their deep copies.
#include <gtest/gtest.h>

#include "simulation/records/company.h"
#include "simulation/records/finance.h"

namespace kavro {
namespace {

TEST(Employee, GetTypeNamesEveryType) {
  // Known types are 0, 1 and 2. The ids 3 and -1 sit just past either end, so the fallback to
  // "unknown" is tried for a number too high and for a negative one.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "production"}, {1, "marketing"}, {2, "executive"}, {3, "unknown"}, {-1, "unknown"}};
  for (const auto& [type, name] : cases) {
    Employee employee;
    employee.Employee_type = type;
    EXPECT_EQ(employee.get_type(), name) << type;
  }
}

TEST(BalanceSheet, AppendsAtTheEnd) {
  Balance_sheet sheet;
  sheet.add_to_income_statement({.Name = "a"});
  sheet.add_to_income_statement({.Name = "b"});
  sheet.add_to_liabilities({.Name = "loan"});
  // The size is asserted, not expected, because the next line reads index 1 and must not run on a
  // shorter list.
  ASSERT_EQ(sheet.Invoice_log.size(), 2u);
  EXPECT_EQ(sheet.Invoice_log[1].Name, "b");
  EXPECT_EQ(sheet.Liabilities.back().Name, "loan");
  // Nothing was added to the assets, and adding to the other two lists must leave this one null
  // rather than empty.
  EXPECT_TRUE(sheet.Assets.is_null());
}

TEST(Company, CopiesAreDeep) {
  Company original;
  original.Machines.push_back(Machine{.Production_capacity = 15000, .Value = 90000});
  original.Machines[0].Assigned_workers_ids.push_back(1);
  original.Reports.emplace_back();
  original.Production_personelle.push_back(Employee{.Id = 1});
  original.Production_personelle[0].Global_effect = Effect{.Id = 1};

  // Each write below lands at a different depth: a machine's field, a list inside a machine, a
  // list inside a report and an optional effect inside an employee. A copy that shared storage at
  // one of them would change the original there.
  Company copy = original;
  copy.Machines[0].Value = 1;
  copy.Machines[0].Assigned_workers_ids.push_back(2);
  copy.Reports[0].Balance_sheet.add_to_income_statement({.Name = "x"});
  copy.Production_personelle[0].Global_effect->Id = 2;

  EXPECT_EQ(original.Machines[0].Value, 90000.0f);
  EXPECT_EQ(original.Machines[0].Assigned_workers_ids.size(), 1u);
  // The copy's invoice list came into being with its first entry, so the original's must still be
  // null.
  EXPECT_TRUE(original.Reports[0].Balance_sheet.Invoice_log.is_null());
  EXPECT_EQ(original.Production_personelle[0].Global_effect->Id, 1);
}

TEST(FinanceEntryGroup, NamesFollowTheValues) {
  // A value of the enum serves as the index into the names. The lookups below sample three groups,
  // and the count catches a name added or dropped.
  EXPECT_EQ(finance_entry_group_names.size(), 18u);
  EXPECT_EQ(finance_entry_group_names[group_value(Finance_entry_group::production)], "production");
  EXPECT_EQ(finance_entry_group_names[group_value(Finance_entry_group::sales)], "sales");
  EXPECT_EQ(finance_entry_group_names[group_value(Finance_entry_group::other)], "other");
}

}  // namespace
}  // namespace kavro
