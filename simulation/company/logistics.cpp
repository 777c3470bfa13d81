// The logistics phase: the company's own warehouses bought or sold as decided.
#include "simulation/company/logistics.h"

#include <utility>

#include "simulation/checks/company_limits.h"
#include "simulation/company/company_month.h"
#include "simulation/company/finances.h"
#include "simulation/records/company.h"

namespace kavro {
namespace {

FinanceReportEntry logistics_entry(const char* name, bool cash, double value) {
  return {name, group_value(Finance_entry_group::logistics), "", cash, value};
}

}  // namespace

std::expected<Logistics_entries, std::string> Company::calculate_logistics(const Decisionsold& decisions) {
  auto month = current_report(*this);
  if (!month) return std::unexpected(month.error());
  const std::int64_t decided = decisions.Purchase_of_warehouses;
  const auto held = static_cast<std::int64_t>(Warehouses.size());
  // Written as decided < -held so that the most negative count cannot overflow on negation.
  if (decided < -held) return std::unexpected("can't sell more warehouses than you have");
  if (auto checked = check_holding(held, decided, max_warehouses, "buying", "warehouses"); !checked) {
    return std::unexpected(checked.error());
  }

  Logistics_entries entries;
  // Warehouses lose value like machines, though more slowly; one sold brings its book value
  // after this month's depreciation, and one bought is depreciated from the next month. Each kind
  // of line is one for all warehouses, as for machines, so a report does not grow with them.
  double written_off = 0;
  for (Warehouse& warehouse : Warehouses) written_off += depreciate(warehouse.Value, warehouse_depreciation_rate);
  if (held > 0) entries.invoice.push_back(logistics_entry("Warehouse depreciation", false, -written_off));
  if (decided > 0) {
    Warehouses.reserve(static_cast<std::size_t>(held + decided));
    for (std::int64_t j = 0; j < decided; ++j) {
      Warehouses.push_back({held + j, warehouse_capacity, warehouse_operating_costs, warehouse_price});
    }
    entries.invoice.push_back(investment_line("Purchase of warehouses",
                                              -static_cast<double>(decided) * static_cast<double>(warehouse_price)));
  } else if (decided < 0) {
    const std::int64_t sold = -decided;
    double sold_for = 0;
    for (std::int64_t i = 0; i < sold; ++i)
      sold_for += static_cast<double>(Warehouses[static_cast<std::size_t>(i)].Value);
    entries.invoice.push_back(investment_line("Selling of warehouses", sold_for));
    Warehouses.erase(Warehouses.begin(), Warehouses.begin() + sold);
  }
  double book_value = 0;
  for (const Warehouse& warehouse : Warehouses) book_value += static_cast<double>(warehouse.Value);
  if (!Warehouses.empty()) entries.assets.push_back(logistics_entry("Warehouses", false, book_value));
  (*month)->Production_report.Warehouses_bought = decided;
  return entries;
}

}  // namespace kavro
