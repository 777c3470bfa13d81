// The ledger records: finance entry groups, ledger lines, the balance sheet and the month's summary.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "simulation/base/field.h"
#include "simulation/records/list.h"

namespace kavro {

// The group a ledger line belongs to; the same values and names are published to the page.
enum class Finance_entry_group : std::int64_t {
  production = 0,
  marketing = 1,
  personelle = 2,
  logistics = 3,
  materials = 4,
  energy = 5,
  product_development = 6,
  employee_training = 7,
  loans = 8,
  loan_intrest = 9,
  bridge_loans = 10,
  bridge_loan_intrest = 11,
  taxes = 12,
  sales = 13,
  severance = 14,
  predictions = 15,
  other = 16,
  investments = 17,  ///< machines and warehouses bought or sold: cash for an asset, never profit
};

// The names of the finance entry groups, indexed by value.
inline constexpr std::array<std::string_view, 18> finance_entry_group_names{
    "production", "marketing",    "personelle",          "logistics",
    "materials",  "energy",       "product_development", "employee_training",
    "loans",      "loan_intrest", "bridge_loans",        "bridge_loan_intrest",
    "taxes",      "sales",        "severance",           "predictions",
    "other",      "investments"};

// The value a FinanceReportEntry stores for a group.
constexpr std::int64_t group_value(Finance_entry_group group) { return static_cast<std::int64_t>(group); }

// One ledger line: positive values bring money in, negative ones take it out.
struct FinanceReportEntry {
  std::string Name;        ///< label of the line
  std::int64_t Group = 0;  ///< its Finance_entry_group value
  std::string Info;        ///< explanatory text; often empty
  bool Cash_cost = false;  ///< true when the books add Value to the company's Balance
  double Value = 0;        ///< the amount: income and assets positive, costs negative

  static constexpr auto fields() {
    return std::tuple{Field{"Name", &FinanceReportEntry::Name}, Field{"Group", &FinanceReportEntry::Group},
                      Field{"Info", &FinanceReportEntry::Info}, Field{"Cash_cost", &FinanceReportEntry::Cash_cost},
                      Field{"Value", &FinanceReportEntry::Value}};
  }
  friend bool operator==(const FinanceReportEntry&, const FinanceReportEntry&) = default;
};

// The month's income and expense summary; costs and taxes are negative, income positive.
struct Financial_Report {
  double Total_income = 0;               ///< sum of the positive ledger lines
  double Loan_repayments = 0;            ///< bank loan lines: new loans positive, repayments negative
  double Bridge_loan_repayments = 0;     ///< bridge loan lines
  double New_bridge_loan = 0;            ///< bridge loan opened at the end of the month
  double Non_cash_costs = 0;             ///< negative lines that do not move cash
  double Cash_costs = 0;                 ///< negative lines that move cash, taxes included
  double Total_expenses_before_tax = 0;  ///< all negative lines
  double Total_expenses_after_tax = 0;   ///< all negative lines and the taxes
  double Operating_profit = 0;           ///< all lines but interest
  double Taxes = 0;                      ///< taxes on a positive operating profit (negative or 0)
  double Net_Profit = 0;                 ///< all lines and the taxes

  static constexpr auto fields() {
    using R = Financial_Report;
    return std::tuple{Field{"Total_income", &R::Total_income},
                      Field{"Loan_repayments", &R::Loan_repayments},
                      Field{"Bridge_loan_repayments", &R::Bridge_loan_repayments},
                      Field{"New_bridge_loan", &R::New_bridge_loan},
                      Field{"Non_cash_costs", &R::Non_cash_costs},
                      Field{"Cash_costs", &R::Cash_costs},
                      Field{"Total_expenses_before_tax", &R::Total_expenses_before_tax},
                      Field{"Total_expenses_after_tax", &R::Total_expenses_after_tax},
                      Field{"Operating_profit", &R::Operating_profit},
                      Field{"Taxes", &R::Taxes},
                      Field{"Net_Profit", &R::Net_Profit}};
  }
  friend bool operator==(const Financial_Report&, const Financial_Report&) = default;
};

// The month's ledger lines and book positions.
struct Balance_sheet {
  double Bank_balance = 0;               ///< the company's cash once the month's books closed
  List<FinanceReportEntry> Invoice_log;  ///< every ledger line of the month, in booking order
  List<FinanceReportEntry> Assets;       ///< cash, stock at cost, machines and warehouses at book value
  List<FinanceReportEntry> Liabilities;  ///< the bank loan, the bridge loan and the closing private equity

  // Appends one ledger line at the end of the invoice log.
  void add_to_income_statement(FinanceReportEntry entry);
  // Appends one line at the end of the liabilities.
  void add_to_liabilities(FinanceReportEntry entry);

  static constexpr auto fields() {
    return std::tuple{Field{"Bank_balance", &Balance_sheet::Bank_balance},
                      Field{"Invoice_log", &Balance_sheet::Invoice_log}, Field{"Assets", &Balance_sheet::Assets},
                      Field{"Liabilities", &Balance_sheet::Liabilities}};
  }
  friend bool operator==(const Balance_sheet&, const Balance_sheet&) = default;
};

}  // namespace kavro
