// The personnel phase: turnover, layoffs, hires, pay, working hours, training and motivation.
#include "simulation/company/employees.h"

#include <algorithm>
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

  Headcount_changes production_changes;
  Headcount_changes marketing_changes;
  const std::size_t production_start = Production_personelle.size();
  const std::size_t marketing_start = Marketing_personelle.size();
  Production_personelle = turnover(std::move(Production_personelle), factors.Turnover).employees;
  Marketing_personelle = turnover(std::move(Marketing_personelle), factors.Turnover).employees;
  production_changes.left = static_cast<std::int64_t>(production_start - Production_personelle.size());
  marketing_changes.left = static_cast<std::int64_t>(marketing_start - Marketing_personelle.size());

  const auto production_laid_off =
      change_headcount(Production_personelle, decisions.New_hires_in_production, 0, decisions.Base_pay_for_production,
                       decisions.Working_hours_for_production);
  if (!production_laid_off) return error(production_laid_off.error());
  const auto marketing_laid_off =
      change_headcount(Marketing_personelle, decisions.New_hires_in_marketing, 1, decisions.Base_pay_for_marketing,
                       decisions.Working_hours_for_marketing);
  if (!marketing_laid_off) return error(marketing_laid_off.error());
  production_changes.laid_off = *production_laid_off;
  marketing_changes.laid_off = *marketing_laid_off;
  production_changes.hires = std::max<std::int64_t>(decisions.New_hires_in_production, 0);
  marketing_changes.hires = std::max<std::int64_t>(decisions.New_hires_in_marketing, 0);

  book_severance(sheet, "Severance pay for production employees", *production_laid_off,
                 decisions.Severance_for_production_personelle);
  book_severance(sheet, "Severance pay for marketing employees", *marketing_laid_off,
                 decisions.Severance_for_marketing_personelle);

  Payroll_result production_pay =
      calculate_payroll(std::move(Production_personelle), decisions.Raise_for_production_personelle);
  Production_personelle = std::move(production_pay.employees);
  Payroll_result marketing_pay =
      calculate_payroll(std::move(Marketing_personelle), decisions.Raise_for_marketing_personelle);
  Marketing_personelle = std::move(marketing_pay.employees);
  for (FinanceReportEntry& entry : production_pay.pay_entries) sheet.add_to_income_statement(std::move(entry));
  for (FinanceReportEntry& entry : marketing_pay.pay_entries) sheet.add_to_income_statement(std::move(entry));

  // Motivation compares the month's hours and skills with these.
  const List<Employee> production_before = Production_personelle;
  const List<Employee> marketing_before = Marketing_personelle;

  // The steps that can fail work on copies, so a refused step leaves the group as it was.
  auto production_hours = set_working_hours(Production_personelle, decisions.Working_hours_for_production);
  if (!production_hours) return error(production_hours.error());
  Production_personelle = std::move(*production_hours);
  auto marketing_hours = set_working_hours(Marketing_personelle, decisions.Working_hours_for_marketing);
  if (!marketing_hours) return error(marketing_hours.error());
  Marketing_personelle = std::move(*marketing_hours);

  Production_personelle = train_employees(std::move(Production_personelle), decisions.Investment_in_production_training,
                                          rules.Skill_ceiling, rules.Training_most_gain);
  Marketing_personelle = train_employees(std::move(Marketing_personelle), decisions.Investment_in_marketing_training,
                                         rules.Skill_ceiling, rules.Training_most_gain);
  book_training(sheet, "Production personelle training", decisions.Investment_in_production_training);
  book_training(sheet, "Marketing personelle training", decisions.Investment_in_marketing_training);

  auto production_motivated =
      calculate_motivation(Production_personelle, production_before, factors.Production_minimum_wage, 1.0f);
  if (!production_motivated) return error(production_motivated.error());
  Production_personelle = std::move(*production_motivated);
  auto marketing_motivated =
      calculate_motivation(Marketing_personelle, marketing_before, factors.Marketing_minimum_wage, 1.0f);
  if (!marketing_motivated) return error(marketing_motivated.error());
  Marketing_personelle = std::move(*marketing_motivated);

  Personelle_report& statistics = (*report)->Personelle_report;
  statistics.Production = personelle_statistics({&Production_personelle}, production_changes);
  statistics.Marketing = personelle_statistics({&Marketing_personelle}, marketing_changes);
  statistics.General = personelle_statistics(
      {&Production_personelle, &Marketing_personelle},
      {production_changes.hires + marketing_changes.hires, production_changes.left + marketing_changes.left,
       production_changes.laid_off + marketing_changes.laid_off});
  return {};
}

}  // namespace kavro
