// The personnel phase: turnover, layoffs, hires, pay, working hours, training and motivation.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "simulation/records/employee.h"
#include "simulation/records/finance.h"
#include "simulation/records/list.h"
#include "simulation/records/rules.h"

namespace kavro {

// A group after turnover, with the number of random draws that counted.
struct Turnover_result {
  List<Employee> employees;  ///< the group without those who left
  std::int64_t draws = 0;    ///< draws that counted
};

// A group after layoffs, with the number actually laid off.
struct Layoff_result {
  List<Employee> employees;   ///< the group without those laid off
  std::int64_t laid_off = 0;  ///< employees removed; never more than the group held
};

// A group after the month's raise, with the group's pay line (none for a group without anybody).
struct Payroll_result {
  List<Employee> employees;              ///< the group with raised salaries
  List<FinanceReportEntry> pay_entries;  ///< the "Pay for <type> employees" line
};

// The employees at positions not among `positions`, in their previous order. Positions outside
// the list are ignored; a position given twice removes one employee.
List<Employee> delete_by_index(List<Employee> employees, const std::vector<std::int64_t>& positions);

// Random departures: round(size × share) draws of positions below size − 1 (only size − 1 of them
// when there are more draws than employees). The last employee of the list never leaves, so a
// group of one keeps its member.
Turnover_result turnover(List<Employee> employees, float share);

// A negative count lays off −count employees with the lowest scores (Working_hours × Motivation) ×
// Skill, the front one first among equal scores; a count of 0 or more changes nothing.
Layoff_result layoff(List<Employee> employees, std::int64_t count);

// Appends `count` new employees (none for 0 or less), each numbered as generate_new_employee_id
// would number it on the list so far. Fails when the group would exceed max_employees.
[[nodiscard]] std::expected<List<Employee>, std::string> hire(List<Employee> employees, std::int64_t count,
                                                              std::int64_t employee_type, float salary,
                                                              float working_hours, float motivation);

// Raises every salary by the fraction `raise` and makes each employee's pay line of a twelfth.
Payroll_result calculate_payroll(List<Employee> employees, float raise);

// Each employee's new motivation from pay, hours and skill growth against the same position in
// `employees_before_calculations`; fails when the two lists differ in length.
[[nodiscard]] std::expected<List<Employee>, std::string> calculate_motivation(
    List<Employee> employees_after_calculations, const List<Employee>& employees_before_calculations,
    float minimum_wage, float base_term);

// Gives every employee the same daily hours; fails unless they are above 0.
[[nodiscard]] std::expected<List<Employee>, std::string> set_working_hours(List<Employee> employees,
                                                                           float working_hours);

// Raises every skill by the relative gain (investment per head) / 1000 and then by 0.1, never
// past `ceiling` (a skill already above it is not lowered). A `most_gain` above 0 limits that
// gain as the rule Training_most_gain says.
List<Employee> train_employees(List<Employee> employees, float training_investment,
                               float ceiling = default_skill_ceiling, float most_gain = 0);

// The rank an employee's productivity score takes in a sort: a score that is not a number (from
// a broken configuration, e.g. a salary of 0) ranks below every other.
float productivity_rank(float score);

}  // namespace kavro
