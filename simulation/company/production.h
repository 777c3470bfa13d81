// The production phase: machines depreciated, sold and bought, workers assigned, output and its costs.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "simulation/records/employee.h"
#include "simulation/records/equipment.h"
#include "simulation/records/external_factors.h"
#include "simulation/records/finance.h"
#include "simulation/records/list.h"
#include "simulation/records/product.h"
#include "simulation/records/reports.h"
#include "simulation/records/rules.h"

namespace kavro {

// The machines after the month's depreciation, sales and purchases, with their ledger lines.
struct Machines_result {
  List<Machine> machines;            ///< what the company holds now
  List<FinanceReportEntry> invoice;  ///< depreciation, sale and purchase lines, in that order
  List<FinanceReportEntry> assets;   ///< one "Machine" line per machine held
  Production_report report;          ///< the report with machines bought and sold
};

// The machines in their new order (highest capacity first) with this month's workers.
struct Assignment {
  List<Machine> machines;           ///< sorted machines, each with its Assigned_workers_ids
  std::int64_t worker_surplus = 0;  ///< employees without a machine, or (negative) workers missing
};

// The month's output and its material and energy cost lines.
struct Production_output {
  Production_report report;          ///< the report with output, material and energy filled in
  List<FinanceReportEntry> invoice;  ///< "Material costs" then "Energy costs"
};

// Units one machine makes this month.
struct Machine_output {
  std::int64_t base = 0;   ///< due to capacity and working hours
  std::int64_t bonus = 0;  ///< due to skill and motivation; negative when they are below 1
};

// Depreciates every machine, sells `machines_to_sell` from the front and appends
// `machines_to_purchase` copies of the machine on offer. Every count is checked before anything
// changes: negative counts, selling more than held and holding more than max_machines fail.
[[nodiscard]] std::expected<Machines_result, std::string> calculate_machines(
    List<Machine> machines, std::int64_t machines_to_purchase, std::int64_t machines_to_sell,
    const Machine& machine_on_offer, Production_report report, const External_factors& factors);

// Sorts the machines by capacity and a copy of the employees by productivity score (both highest
// first, keeping the previous order among equals) and fills each machine up to its required
// workers. The lowest-scored employee is never assigned.
Assignment assign_workers(List<Machine> machines, const List<Employee>& production_personelle);

// Runs every machine and sums base, bonus, material and energy; books their costs.
// `ecological_share` is the month's share of ecological energy in percent; the rules price it
// and the material's quality.
[[nodiscard]] std::expected<Production_output, std::string> produce(
    const List<Machine>& machines, const Product& product, Production_report report, const External_factors& factors,
    List<Employee>& production_personelle, const Rules& rules = Rules{}, float ecological_share = 0);

// One machine's output from its assigned workers' average hours, skill and motivation; nothing
// below its minimum of workers. Fails for a minimum of 0 or less, an assigned Id that is not in
// the list, or an output too large to count.
[[nodiscard]] std::expected<Machine_output, std::string> calculate_machine_production(
    const Machine& machine, List<Employee>& production_personelle);

}  // namespace kavro
