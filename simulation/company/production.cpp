// The production phase: machines depreciated, sold and bought, workers assigned, output and its costs.
#include "simulation/company/production.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "simulation/base/helper.h"
#include "simulation/checks/company_limits.h"
#include "simulation/company/company_month.h"
#include "simulation/company/employees.h"
#include "simulation/company/finances.h"
#include "simulation/company/staff.h"
#include "simulation/records/company.h"

namespace kavro {
namespace {

constexpr const char* machine_info = "Machines, with help of employees, produce your product";
constexpr const char* output_out_of_range = "machine production is out of range";

FinanceReportEntry production_entry(const char* name, const char* info, bool cash, double value) {
  return {name, group_value(Finance_entry_group::production), info, cash, value};
}

// Checks the month's machine counts against what is held, before anything changes.
[[nodiscard]] Status check_machine_counts(std::int64_t held, std::int64_t to_purchase, std::int64_t to_sell) {
  if (to_sell < 0) return error("machines_to_sell is less than 0");
  if (to_sell > held) return error("can't sell more machines than you have");
  if (to_purchase < 0) return error("machines_to_purchase is less than 0");
  return check_holding(held - to_sell, to_purchase, max_machines, "buying", "machines");
}

// A count of units from a float, truncated towards zero; fails where no int64 can hold it.
[[nodiscard]] std::expected<std::int64_t, std::string> whole_units(float units) {
  if (!(std::fabs(units) < 0x1p63f)) return std::unexpected(output_out_of_range);
  return static_cast<std::int64_t>(units);
}

[[nodiscard]] std::expected<void, std::string> add_units(std::int64_t& sum, std::int64_t units) {
  if (__builtin_add_overflow(sum, units, &sum)) return std::unexpected(output_out_of_range);
  return {};
}

// One machine's output; `find` looks an assigned Id up among the production employees.
template <class Find>
[[nodiscard]] std::expected<Machine_output, std::string> machine_output(const Machine& machine, Find&& find,
                                                                        const Rules& rules = {}) {
  if (machine.Minimum_workers <= 0) return std::unexpected("machine.Minimum_workers <= 0");
  const auto assigned = static_cast<std::int64_t>(machine.Assigned_workers_ids.size());
  if (assigned < machine.Minimum_workers) return Machine_output{};

  float skill = 0.0f;
  float motivation = 0.0f;
  float hours = 0.0f;
  for (const std::int64_t id : machine.Assigned_workers_ids) {
    const std::expected<const Employee*, std::string> worker = find(id);
    if (!worker) return std::unexpected(worker.error());
    skill += (*worker)->Skill;
    motivation += (*worker)->Motivation;
    hours += (*worker)->Working_hours;
  }
  const auto workers = static_cast<float>(assigned);
  skill /= workers;
  motivation /= workers;
  hours /= workers;
  // Under the rules a machine runs at most Most_machine_hours a day, whatever its workers' hours,
  // and motivation past Motivation_ceiling adds no output: longer shifts and higher pay cannot
  // multiply what the machines make.
  if (rules.Most_machine_hours > 0) hours = std::min(hours, rules.Most_machine_hours);
  if (rules.Motivation_ceiling > 0) motivation = std::min(motivation, rules.Motivation_ceiling);

  const auto base = whole_units((0.125f * hours) * static_cast<float>(machine.Production_capacity));
  if (!base) return std::unexpected(base.error());
  const auto with_bonus = whole_units((static_cast<float>(*base) * skill) * motivation);
  if (!with_bonus) return std::unexpected(with_bonus.error());

  std::printf("machine base_production: %" PRId64 "\n", *base);
  std::printf("machine skill: %f\n", static_cast<double>(skill));
  std::printf("machine motivation: %f\n", static_cast<double>(motivation));
  std::printf("machine working_hours: %f\n", static_cast<double>(hours));
  std::printf("Workers assigned: %" PRId64 "\n", assigned);
  return Machine_output{*base, *with_bonus - *base};
}

}  // namespace

std::expected<Machines_result, std::string> calculate_machines(
    List<Machine> machines, std::int64_t machines_to_purchase, std::int64_t machines_to_sell,
    const Machine& machine_on_offer, Production_report report, const External_factors& factors) {
  const auto held = static_cast<std::int64_t>(machines.size());
  if (auto checked = check_machine_counts(held, machines_to_purchase, machines_to_sell); !checked) {
    return std::unexpected(checked.error());
  }
  Machines_result result;
  report.Machines_purchased = 0;
  report.Machines_sold = 0;
  // One line of each kind for all machines, not one per machine: the game keeps every month's
  // report, so lines per machine would make each as long as the fleet is large.
  double written_off = 0;
  for (Machine& machine : machines) written_off += depreciate(machine.Value, factors.Machine_depreciation_rate);
  if (!machines.empty()) result.invoice.push_back(production_entry("Machine depreciation", "", false, -written_off));

  // Sales take machines from the front of the list, which the assignment ordered by capacity; a
  // machine sells for its book value after this month's depreciation.
  double sold_for = 0;
  for (std::int64_t i = 0; i < machines_to_sell; ++i) {
    sold_for += static_cast<double>(machines[static_cast<std::size_t>(i)].Value);
    ++report.Machines_sold;
  }
  if (machines_to_sell > 0) result.invoice.push_back(investment_line("Selling of machines", sold_for));
  machines.erase(machines.begin(), machines.begin() + machines_to_sell);

  // A machine bought this month is not depreciated until next month.
  machines.reserve(machines.size() + static_cast<std::size_t>(machines_to_purchase));
  for (std::int64_t i = 0; i < machines_to_purchase; ++i) {
    machines.push_back(machine_on_offer);
    ++report.Machines_purchased;
  }
  if (machines_to_purchase > 0) {
    result.invoice.push_back(investment_line("Purchase of machines", -static_cast<double>(machines_to_purchase) *
                                                                         static_cast<double>(machine_on_offer.Value)));
  }

  double book_value = 0;
  for (const Machine& machine : machines) book_value += static_cast<double>(machine.Value);
  if (!machines.empty()) result.assets.push_back(production_entry("Machines", machine_info, false, book_value));
  result.machines = std::move(machines);
  result.report = report;
  return result;
}

Assignment assign_workers(List<Machine> machines, const List<Employee>& production_personelle) {
  std::cerr << "Sorting Employees\n";
  // The employees' Ids in order of productivity score, highest first; the company's own list
  // keeps its order. Stable sorts keep the previous order among equal keys for any length, so
  // the assignment (and which equal machine a later sale takes) is repeatable.
  std::vector<std::pair<float, std::int64_t>> ranked;
  ranked.reserve(production_personelle.size());
  for (const Employee& e : production_personelle) {
    ranked.emplace_back(productivity_rank((e.Skill * e.Motivation) * e.Working_hours), e.Id);
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::stable_sort(machines.begin(), machines.end(),
                   [](const Machine& a, const Machine& b) { return a.Production_capacity > b.Production_capacity; });

  const auto employees = static_cast<std::int64_t>(ranked.size());
  std::int64_t next = 0;
  std::int64_t balance = 0;
  for (Machine& machine : machines) {
    machine.Assigned_workers_ids.clear();
    // The last employee of the ranking is never assigned.
    for (std::int64_t k = 0; k < machine.Required_workers && next < employees - 1; ++k) {
      machine.Assigned_workers_ids.push_back(ranked[static_cast<std::size_t>(next)].second);
      ++next;
    }
    balance += static_cast<std::int64_t>(machine.Assigned_workers_ids.size()) - machine.Required_workers;
  }
  // Without a shortfall the surplus counts the employees left over, never fewer than none (a
  // company with neither machines nor employees misses no worker).
  const std::int64_t surplus = balance < 0 ? balance : std::max<std::int64_t>(employees - next - 1, 0);
  return {std::move(machines), surplus};
}

std::expected<Machine_output, std::string> calculate_machine_production(const Machine& machine,
                                                                        List<Employee>& production_personelle) {
  return machine_output(machine, [&](std::int64_t id) { return find_employee_by_id(id, production_personelle); });
}

std::expected<Production_output, std::string> produce(const List<Machine>& machines, const Product& product,
                                                      Production_report report, const External_factors& factors,
                                                      List<Employee>& production_personelle, const Rules& rules,
                                                      float ecological_share) {
  // One index of the staff for all machines instead of a search through the list per worker;
  // emplace keeps the first employee of an Id, as find_employee_by_id finds it, and an unknown
  // Id is left to find_employee_by_id for its error.
  std::unordered_map<std::int64_t, const Employee*> by_id;
  by_id.reserve(production_personelle.size());
  for (const Employee& e : production_personelle) by_id.emplace(e.Id, &e);
  const auto find = [&](std::int64_t id) -> std::expected<const Employee*, std::string> {
    const auto found = by_id.find(id);
    if (found == by_id.end()) return find_employee_by_id(id, production_personelle);
    return found->second;
  };

  std::int64_t base = 0;
  std::int64_t bonus = 0;
  double energy = 0.0;
  for (const Machine& machine : machines) {
    auto output = machine_output(machine, find, rules);
    if (!output) return std::unexpected(output.error());
    if (auto added = add_units(base, output->base); !added) return std::unexpected(added.error());
    if (auto added = add_units(bonus, output->bonus); !added) return std::unexpected(added.error());
    // A machine uses its energy also when it stands still for want of workers.
    energy += static_cast<double>(machine.Energy_use);
  }
  std::int64_t produced = base;
  if (auto added = add_units(produced, bonus); !added) return std::unexpected(added.error());

  report.Base_production = base;
  report.Bonus_production = bonus;
  report.Products_produced = produced;
  report.Material_used = static_cast<float>(produced) * product.Material_use;
  report.Energy_used = static_cast<float>(energy);
  report.Avg_machine_productivity =
      machines.empty() ? 0.0f : static_cast<float>(produced) / static_cast<float>(machines.size());

  Production_output result{report, {}};
  // Better material costs more: each quality step above 1 adds to the price of every unit of it.
  const double material_price =
      static_cast<double>(factors.Material_price) +
      static_cast<double>(rules.Material_quality_cost) * (static_cast<double>(product.Material_quality) - 1.0);
  result.invoice.push_back(production_entry("Material costs", "The cost of materials used in your products", true,
                                            -round(material_price * static_cast<double>(report.Material_used), 2)));
  // Ecological energy is dearer: its extra cost grows with every unit made and its share.
  const double ecological_extra = static_cast<double>(rules.Ecological_energy_cost) * static_cast<double>(produced) *
                                  (static_cast<double>(ecological_share) / 100.0);
  result.invoice.push_back(production_entry(
      "Energy costs", "The cost of energy used by machines in production", true,
      -round(static_cast<double>(factors.Energy_price) * static_cast<double>(report.Energy_used) + ecological_extra,
             2)));
  return result;
}

Status Company::calculate_production(const Decisionsold& decisions, const External_factors& factors,
                                     Balance_sheet& sheet, const Rules& rules) {
  auto month = current_report(*this);
  if (!month) return error(month.error());
  // A failed step ends the month, not the program: the monthly step puts the game back.
  const auto fail = [](const std::string& text) {
    std::cerr << text << '\n';
    return error(text);
  };

  std::cerr << "Purchasing machines\n";
  auto bought = calculate_machines(Machines, decisions.Purchase_of_machines, decisions.Selling_of_machines,
                                   factors.Machine_on_offer, Production_report{}, factors);
  if (!bought) return fail(bought.error());
  for (FinanceReportEntry& entry : bought->invoice) sheet.add_to_income_statement(std::move(entry));
  for (FinanceReportEntry& entry : bought->assets) sheet.Assets.push_back(std::move(entry));

  // Under the rule Machine_delivery the machines bought this month (the last of the list) are
  // delivered and set up during the month: they run from the next month on.
  std::vector<Machine> delivered;
  if (rules.Machine_delivery > 0) {
    List<Machine>& held = bought->machines;
    const auto first_new = held.end() - static_cast<std::ptrdiff_t>(bought->report.Machines_purchased);
    delivered.assign(first_new, held.end());
    held.erase(first_new, held.end());
  }

  std::cerr << "Assigning workers\n";
  Assignment assignment = assign_workers(std::move(bought->machines), Production_personelle);
  Machines = std::move(assignment.machines);
  bought->report.Worker_surplus = assignment.worker_surplus;

  std::cerr << "Producing products\n";
  auto output = produce(Machines, Offer.Product, bought->report, factors, Production_personelle, rules,
                        decisions.Percentage_of_ecological_energy);
  if (!output) return fail(output.error());
  Machines.insert(Machines.end(), delivered.begin(), delivered.end());
  for (FinanceReportEntry& entry : output->invoice) sheet.add_to_income_statement(std::move(entry));
  (*month)->Production_report = output->report;
  return {};
}

}  // namespace kavro
