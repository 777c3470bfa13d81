// The personnel phase: turnover, layoffs, hires, pay, working hours, training and motivation.
#include "simulation/company/employees.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "simulation/base/helper.h"
#include "simulation/base/random.h"
#include "simulation/checks/company_limits.h"
#include "simulation/company/company_month.h"
#include "simulation/company/growth_limits.h"
#include "simulation/company/personelle_statistics.h"
#include "simulation/company/staff.h"
#include "simulation/records/company.h"

namespace kavro {
namespace {

constexpr const char* severance_info =
    "When you layoff an employee, you have to pay them severance. Sometimes it's more expensive to "
    "fire someone, than just letting them be idle.";
constexpr const char* training_info = "Training improves the skill of your employees";

// The decision amount as a ledger value: widened, then negated (money going out).
double spent(float amount) { return -static_cast<double>(amount); }

// Lays off for a negative decision and hires for a positive one; returns how many were laid off.
[[nodiscard]] std::expected<std::int64_t, std::string> change_headcount(List<Employee>& group, std::int64_t decision,
                                                                        std::int64_t employee_type, float base_pay,
                                                                        float working_hours) {
  Layoff_result layoffs = layoff(std::move(group), decision);
  group = std::move(layoffs.employees);
  // Hires work on a copy, so a refused hire leaves the group as it was.
  auto hired = hire(group, decision, employee_type, base_pay, working_hours, 1.0f);
  if (!hired) return std::unexpected(hired.error());
  group = std::move(*hired);
  return layoffs.laid_off;
}

// One line for all employees laid off in a group: a report keeps every line of its month, so a line
// per employee would make it as long as the layoff is large.
void book_severance(Balance_sheet& sheet, const char* name, std::int64_t laid_off, float severance) {
  if (laid_off <= 0) return;
  sheet.add_to_income_statement({name, group_value(Finance_entry_group::severance), severance_info, true,
                                 static_cast<double>(laid_off) * spent(severance)});
}

void book_training(Balance_sheet& sheet, const char* name, float investment) {
  sheet.add_to_income_statement(
      {name, group_value(Finance_entry_group::employee_training), training_info, true, spent(investment)});
}

// One staff group in the month's personnel phase: its employees, its part of the decisions and
// factors, and what the phase found out about it.
struct Staff_group {
  List<Employee>& employees;
  std::int64_t employee_type;
  std::int64_t new_hires;  ///< hires when positive, layoffs when negative
  float base_pay;
  float working_hours;
  float severance;  ///< per employee laid off
  float raise;
  float training;  ///< the month's investment in training
  float minimum_wage;
  const char* severance_line;
  const char* training_line;
  Headcount_changes changes{};
  List<Employee> before{};  ///< the group after pay, before hours, training and motivation
};

// The two staff groups, production first.
std::array<Staff_group, 2> staff_groups(Company& company, const Decisionsold& decisions,
                                        const External_factors& factors) {
  return {Staff_group{company.Production_personelle, 0, decisions.New_hires_in_production,
                      decisions.Base_pay_for_production, decisions.Working_hours_for_production,
                      decisions.Severance_for_production_personelle, decisions.Raise_for_production_personelle,
                      decisions.Investment_in_production_training, factors.Production_minimum_wage,
                      "Severance pay for production employees", "Production personelle training"},
          Staff_group{company.Marketing_personelle, 1, decisions.New_hires_in_marketing,
                      decisions.Base_pay_for_marketing, decisions.Working_hours_for_marketing,
                      decisions.Severance_for_marketing_personelle, decisions.Raise_for_marketing_personelle,
                      decisions.Investment_in_marketing_training, factors.Marketing_minimum_wage,
                      "Severance pay for marketing employees", "Marketing personelle training"}};
}

}  // namespace

float productivity_rank(float score) { return std::isnan(score) ? -std::numeric_limits<float>::infinity() : score; }

List<Employee> delete_by_index(List<Employee> employees, const std::vector<std::int64_t>& positions) {
  if (positions.empty()) return employees;  // also keeps a list that never held anyone as it was
  const auto size = static_cast<std::int64_t>(employees.size());
  std::vector<bool> removed(employees.size(), false);
  for (const std::int64_t position : positions) {
    if (position >= 0 && position < size) removed[static_cast<std::size_t>(position)] = true;
  }
  List<Employee> kept = List<Employee>::empty_list();
  kept.reserve(employees.size());
  for (std::size_t i = 0; i < employees.size(); ++i) {
    if (!removed[i]) kept.push_back(std::move(employees[i]));
  }
  return kept;
}

Turnover_result turnover(List<Employee> employees, float share) {
  const auto size = static_cast<std::int64_t>(employees.size());
  const double wanted = round(static_cast<double>(size) * static_cast<double>(share), 0);
  // Draws come from positions below size − 1: more draws than employees are cut to size − 1, and
  // a group of one has no position to draw, so it keeps its member. A negative or undefined share
  // draws nothing.
  std::int64_t draws = 0;
  if (size >= 2 && wanted > 0) {
    draws = wanted > static_cast<double>(size) ? size - 1 : static_cast<std::int64_t>(wanted);
  }
  std::vector<std::int64_t> positions;
  positions.reserve(static_cast<std::size_t>(draws));
  for (std::int64_t i = 0; i < draws; ++i) {
    positions.push_back(static_cast<std::int64_t>(random::uniform_below(static_cast<std::uint64_t>(size - 1))));
  }
  return {delete_by_index(std::move(employees), positions), draws};
}

Layoff_result layoff(List<Employee> employees, std::int64_t count) {
  if (count >= 0) return {std::move(employees), 0};
  const auto size = static_cast<std::int64_t>(employees.size());
  const std::int64_t laid_off = count < -size ? size : -count;
  // Removing the lowest score again and again (the front one among equals) removes exactly the
  // first `laid_off` employees in (score, position) order, which one partial sort finds.
  std::vector<std::pair<float, std::int64_t>> ranked;
  ranked.reserve(employees.size());
  for (std::int64_t i = 0; i < size; ++i) {
    const Employee& e = employees[static_cast<std::size_t>(i)];
    ranked.emplace_back(productivity_rank((e.Working_hours * e.Motivation) * e.Skill), i);
  }
  std::partial_sort(ranked.begin(), ranked.begin() + laid_off, ranked.end());
  std::vector<std::int64_t> positions;
  positions.reserve(static_cast<std::size_t>(laid_off));
  for (std::int64_t i = 0; i < laid_off; ++i) positions.push_back(ranked[static_cast<std::size_t>(i)].second);
  return {delete_by_index(std::move(employees), positions), laid_off};
}

std::expected<List<Employee>, std::string> hire(List<Employee> employees, std::int64_t count,
                                                std::int64_t employee_type, float salary, float working_hours,
                                                float motivation) {
  if (count <= 0) return employees;
  Employee kind;
  kind.Employee_type = employee_type;
  const auto size = static_cast<std::int64_t>(employees.size());
  if (auto checked = check_holding(size, count, max_employees, "hiring", kind.get_type() + " employees"); !checked) {
    return std::unexpected(checked.error());
  }
  // generate_new_employee_id gives the smallest Id in [0, size] that nobody holds; each hire
  // takes that Id, so the next one is never smaller and one forward scan numbers them all.
  const std::int64_t final_size = size + count;
  std::vector<bool> taken(static_cast<std::size_t>(final_size) + 1, false);
  for (const Employee& e : employees) {
    if (e.Id >= 0 && e.Id <= final_size) taken[static_cast<std::size_t>(e.Id)] = true;
  }
  employees.reserve(static_cast<std::size_t>(final_size));
  std::int64_t id = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    while (taken[static_cast<std::size_t>(id)]) ++id;
    taken[static_cast<std::size_t>(id)] = true;
    employees.push_back(generate_employee(id, employee_type, salary, working_hours, motivation));
  }
  return employees;
}

Payroll_result calculate_payroll(List<Employee> employees, float raise) {
  // One line for the whole group, each salary paid to the cent: the game keeps every month's
  // report, and a line per employee made each one as long as the staff is large.
  double pay = 0;
  for (Employee& e : employees) {
    e.Salary = e.Salary + e.Salary * raise;
    pay += round(-static_cast<double>(e.Salary) / 12.0, 2);
  }
  List<FinanceReportEntry> pay_entries;
  if (!employees.empty()) {
    pay_entries.push_back(
        {"Pay for " + employees.front().get_type() + " employees", group_value(Finance_entry_group::personelle),
         std::to_string(employees.size()) + " employees, each paid a twelfth of the yearly salary", true, pay});
  }
  return {std::move(employees), std::move(pay_entries)};
}

std::expected<List<Employee>, std::string> calculate_motivation(List<Employee> employees_after_calculations,
                                                                const List<Employee>& employees_before_calculations,
                                                                float minimum_wage, float base_term) {
  if (employees_after_calculations.size() != employees_before_calculations.size()) {
    return std::unexpected("employees_after_calculations not the same length as employees_before_calculations");
  }
  for (std::size_t i = 0; i < employees_after_calculations.size(); ++i) {
    Employee& after = employees_after_calculations[i];
    const Employee& before = employees_before_calculations[i];
    float t = base_term + base_term;
    t = t + after.Salary / (1.2f * minimum_wage);
    t = t + 2.0f * (after.Salary / before.Salary);
    t = t + 0.125f * after.Working_hours;
    t = t + 2.0f * (after.Working_hours / before.Working_hours);
    after.Motivation = (after.Skill / before.Skill + t) / 9.0f;
  }
  return employees_after_calculations;
}

std::expected<List<Employee>, std::string> set_working_hours(List<Employee> employees, float working_hours) {
  // Written as "not above 0" so that hours that are not a number are refused too.
  if (!(working_hours > 0.0f)) return std::unexpected("working hours must be > 0h");
  for (Employee& e : employees) e.Working_hours = working_hours;
  return employees;
}

List<Employee> train_employees(List<Employee> employees, float training_investment, float ceiling, float most_gain) {
  const float per_head = training_investment / static_cast<float>(employees.size());
  for (Employee& e : employees) {
    // Training compounds on the skill reached, so without a ceiling a few months of it would
    // raise output past anything a month can count.
    float trained = ((e.Skill * per_head) / 1000.0f + e.Skill) + 0.1f;
    if (most_gain > 0) {
      // Training gives diminishing returns: a month of it adds at most most_gain of the skill,
      // less the nearer the skill is to the ceiling, and each franc less than the one before.
      // The month's practice (0.1) is not training and is added as in the plain month.
      const float room = std::max(1.0f - e.Skill / ceiling, 0.0f);
      trained = (e.Skill + limited_gain(e.Skill, (e.Skill * per_head) / 1000.0f, most_gain * room)) + 0.1f;
    }
    e.Skill = trained > ceiling ? std::max(e.Skill, ceiling) : trained;
  }
  return employees;
}

Status Company::simulate_employees(const Decisionsold& decisions, const External_factors& factors, const Rules& rules) {
  auto report = current_report(*this);
  if (!report) return error(report.error());
  Balance_sheet& sheet = (*report)->Balance_sheet;

  // Each step runs for production first, then for marketing: the groups draw from one random
  // stream and write their ledger lines in that order.
  std::array<Staff_group, 2> groups = staff_groups(*this, decisions, factors);
  for (Staff_group& group : groups) {
    const std::size_t start = group.employees.size();
    group.employees = turnover(std::move(group.employees), factors.Turnover).employees;
    group.changes.left = static_cast<std::int64_t>(start - group.employees.size());
  }
  for (Staff_group& group : groups) {
    const auto laid_off =
        change_headcount(group.employees, group.new_hires, group.employee_type, group.base_pay, group.working_hours);
    if (!laid_off) return error(laid_off.error());
    group.changes.laid_off = *laid_off;
    group.changes.hires = std::max<std::int64_t>(group.new_hires, 0);
  }
  for (const Staff_group& group : groups) {
    book_severance(sheet, group.severance_line, group.changes.laid_off, group.severance);
  }
  for (Staff_group& group : groups) {
    Payroll_result pay = calculate_payroll(std::move(group.employees), group.raise);
    group.employees = std::move(pay.employees);
    for (FinanceReportEntry& entry : pay.pay_entries) sheet.add_to_income_statement(std::move(entry));
  }

  // Motivation compares the month's hours and skills with these.
  for (Staff_group& group : groups) group.before = group.employees;

  // The steps that can fail work on copies, so a refused step leaves the group as it was.
  for (Staff_group& group : groups) {
    auto hours = set_working_hours(group.employees, group.working_hours);
    if (!hours) return error(hours.error());
    group.employees = std::move(*hours);
  }
  for (Staff_group& group : groups) {
    group.employees =
        train_employees(std::move(group.employees), group.training, rules.Skill_ceiling, rules.Training_most_gain);
    book_training(sheet, group.training_line, group.training);
  }
  for (Staff_group& group : groups) {
    auto motivated = calculate_motivation(group.employees, group.before, group.minimum_wage, 1.0f);
    if (!motivated) return error(motivated.error());
    group.employees = std::move(*motivated);
  }

  const Staff_group& production = groups[0];
  const Staff_group& marketing = groups[1];
  Personelle_report& statistics = (*report)->Personelle_report;
  statistics.Production = personelle_statistics({&production.employees}, production.changes);
  statistics.Marketing = personelle_statistics({&marketing.employees}, marketing.changes);
  statistics.General = personelle_statistics(
      {&production.employees, &marketing.employees},
      {production.changes.hires + marketing.changes.hires, production.changes.left + marketing.changes.left,
       production.changes.laid_off + marketing.changes.laid_off});
  return {};
}

}  // namespace kavro
