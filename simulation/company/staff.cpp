/*
 * Makes employees, picks their Ids and looks them up. No state is kept here: a picked Id stays
 * free until the caller adds an employee with it.
 */
#include "simulation/company/staff.h"

#include <algorithm>
#include <vector>

#include "simulation/base/random.h"

namespace kavro {

Employee generate_employee(std::int64_t id, std::int64_t type, float salary, float working_hours, float motivation) {
  Employee employee;
  employee.Id = id;
  employee.Employee_type = type;
  employee.Motivation = motivation;
  // A draw of -2 gives a skill of 0.8.
  employee.Skill = static_cast<float>(random::standard_normal() * 0.1 + 1.0);
  employee.Salary = salary;
  employee.Bonus = 0;
  employee.Working_hours = working_hours;
  return employee;
}

std::int64_t generate_new_employee_id(const List<Employee>& employees) {
  const std::size_t n = employees.size();
  std::vector<bool> taken(n, false);
  for (const Employee& employee : employees) {
    // Ids outside the slots are skipped: 1, 2, 3 mark slots 1 and 2, so 0 is free.
    if (employee.Id >= 0 && static_cast<std::size_t>(employee.Id) < n)
      taken[static_cast<std::size_t>(employee.Id)] = true;
  }
  // With every slot taken the search ends at n: Ids 0, 1 give 2.
  const auto free = std::find(taken.begin(), taken.end(), false);
  return static_cast<std::int64_t>(free - taken.begin());
}

std::expected<Employee*, std::string> find_employee_by_id(std::int64_t id, List<Employee>& employees) {
  for (Employee& employee : employees) {
    // Points into the caller's list, so it must not outlive that element.
    if (employee.Id == id) return &employee;
  }
  return std::unexpected("could not find employee with Id " + std::to_string(id));
}

}  // namespace kavro
