// Tests of the staff records: the next free employee Id and finding an employee by Id.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "simulation/company/staff.h"

namespace kavro {
namespace {

List<Employee> employees_with_ids(const std::vector<std::int64_t>& ids) {
  List<Employee> employees = List<Employee>::empty_list();
  for (const std::int64_t id : ids) employees.push_back(Employee{.Id = id});
  return employees;
}

TEST(GenerateNewEmployeeId, GivesTheSmallestFreeNumberUpToTheLength) {
  const std::pair<std::vector<std::int64_t>, std::int64_t> cases[] = {
      {{}, 0}, {{1, 2, 3}, 0}, {{0, 1, 2}, 3}, {{0, 0, 0}, 1}, {{5, 7}, 0}, {{0, 1, 3}, 2}, {{-1, 0}, 1}};
  // A list of n Ids cannot cover all the n + 1 numbers from 0 to n, so one of them is free.
  // Duplicates and negative Ids use up none of them: {0, 0, 0} gives 1.
  for (const auto& [ids, expected] : cases) EXPECT_EQ(generate_new_employee_id(employees_with_ids(ids)), expected);
}

TEST(FindEmployeeById, FindsTheFirstMatchOrNamesTheMissingId) {
  List<Employee> employees = employees_with_ids({4, 2, 4});
  // Makes the two employees with Id 4 differ in content as well as in position.
  employees[2].Skill = 9;
  const auto found = find_employee_by_id(4, employees);
  ASSERT_TRUE(found);
  // The result is a pointer into the caller's list, not a copy, so it lasts only as long as that
  // element stays where it is.
  EXPECT_EQ(*found, &employees[0]);
  const auto missing = find_employee_by_id(7, employees);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "could not find employee with Id 7");
}

}  // namespace
}  // namespace kavro
