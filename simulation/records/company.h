// Company: one simulated company with its staff, equipment, offer, history and reports.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <tuple>

#include "simulation/base/field.h"
#include "simulation/base/status.h"
#include "simulation/records/decisions.h"
#include "simulation/records/employee.h"
#include "simulation/records/equipment.h"
#include "simulation/records/external_factors.h"
#include "simulation/records/finance.h"
#include "simulation/records/list.h"
#include "simulation/records/product.h"
#include "simulation/records/reports.h"
#include "simulation/records/rules.h"

namespace kavro {

// The ledger lines of a month's warehouse purchases and sales.
struct Logistics_entries {
  List<FinanceReportEntry> invoice;  ///< depreciation, purchase and sale lines for the invoice log
  List<FinanceReportEntry> assets;   ///< the "Warehouses" line: every warehouse held, at book value
};

// One simulated company; its index in the game's company list is its Id.
struct Company {
  std::int64_t Id = 0;                   ///< index in the game's company list
  std::string Name;                      ///< display name
  double Balance = 0;                    ///< money in the bank; moved only by the books
  List<Decisionsold> Decision_history;   ///< the decisions of every simulated month
  List<Report> Reports;                  ///< one report per simulated month
  float Global_quality_factor = 0;       ///< not used by any phase
  ::kavro::Offer Offer;                  ///< what the company puts on the market
  std::int64_t Orders = 0;               ///< not used by any phase
  List<Employee> Marketing_personelle;   ///< the marketing employees (type 1)
  List<Warehouse> Warehouses;            ///< the company's own warehouses
  std::int64_t Items_in_storage = 0;     ///< finished units in stock
  List<Machine> Machines;                ///< the production machines
  List<Employee> Production_personelle;  ///< the production employees (type 0)
  bool Bankrupt = false;                 ///< past its credit limit: out of the market for good

  // The company's whole month before the market: personnel, product, production, logistics.
  [[nodiscard]] Status simulate_company(Decisionsold decisions, External_factors factors, const Rules& rules = Rules{});
  // The personnel phase: turnover, layoffs, hires, pay, hours, training, motivation.
  [[nodiscard]] Status simulate_employees(const Decisionsold& decisions, const External_factors& factors,
                                          const Rules& rules = Rules{});
  // The production phase: machines bought and sold, workers assigned, output and its costs.
  [[nodiscard]] Status calculate_production(const Decisionsold& decisions, const External_factors& factors,
                                            Balance_sheet& sheet, const Rules& rules = Rules{});
  // The logistics phase: warehouses bought or sold as decided.
  [[nodiscard]] std::expected<Logistics_entries, std::string> calculate_logistics(const Decisionsold& decisions);
  // Completes the month's report after the market: sales report, stock, sales line, books.
  void compile_reports(const FinanceReportEntry& sales_entry, const Sales_statistics& market,
                       const Decisionsold& decisions, const Purchasing_statistics& statistics,
                       const External_factors& factors);
  // The month's sales report from the market's figures.
  Sales_report compile_sales_report(const Purchasing_statistics& statistics, std::int64_t market_products_sold) const;
  // Closes the month's books and moves the cash.
  Financial_Report calculate_budget(const External_factors& factors, const Decisionsold& decisions);

  static constexpr auto fields() {
    using R = Company;
    return std::tuple{Field{"Id", &R::Id},
                      Field{"Name", &R::Name},
                      Field{"Balance", &R::Balance},
                      Field{"Decision_history", &R::Decision_history},
                      Field{"Reports", &R::Reports},
                      Field{"Global_quality_factor", &R::Global_quality_factor},
                      Field{"Offer", &R::Offer},
                      Field{"Orders", &R::Orders},
                      Field{"Marketing_personelle", &R::Marketing_personelle},
                      Field{"Warehouses", &R::Warehouses},
                      Field{"Items_in_storage", &R::Items_in_storage},
                      Field{"Machines", &R::Machines},
                      Field{"Production_personelle", &R::Production_personelle},
                      Field{"Bankrupt", &R::Bankrupt}};
  }
  friend bool operator==(const Company&, const Company&) = default;
};

}  // namespace kavro
