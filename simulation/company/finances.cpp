// The month's books of a company: storage costs, loans carried from the month before, interest,
// borrowing and repaying, the change of stock, the invoice log summed into the financial report
// while the cash moves, taxes, bridge loans and the closing balance sheet.
#include "simulation/company/finances.h"

#include "simulation/base/check.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "simulation/base/helper.h"

namespace kavro {
namespace {

constexpr const char* stock_asset_name = "Stock";

FinanceReportEntry ledger_line(std::string name, Finance_entry_group group, std::string info, bool cash, double value) {
  return FinanceReportEntry{std::move(name), group_value(group), std::move(info), cash, value};
}

bool in_group(const FinanceReportEntry& entry, Finance_entry_group group) { return entry.Group == group_value(group); }

bool is_financing(const FinanceReportEntry& entry) {
  return in_group(entry, Finance_entry_group::loans) || in_group(entry, Finance_entry_group::bridge_loans) ||
         in_group(entry, Finance_entry_group::investments);
}

// Removes the marked entries and keeps the order of the others.
void remove_marked(List<FinanceReportEntry>& entries, const std::vector<bool>& marked) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (marked[i]) continue;
    if (kept != i) entries[kept] = std::move(entries[i]);
    ++kept;
  }
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end());
}

// Own warehouses cost their operating costs every month (also 0 without any); once the stock
// exceeds their capacity, the whole stock is charged at the external price.
void book_storage(const Company& company, double external_storage_price, Balance_sheet& sheet) {
  double operating_costs = 0;
  std::int64_t capacity = 0;
  for (const Warehouse& warehouse : company.Warehouses) {
    operating_costs += warehouse.Operating_costs;
    capacity += warehouse.Capacity;
  }
  sheet.add_to_income_statement(ledger_line("Internal storage costs", Finance_entry_group::logistics,
                                            "The operating costs of our own warehouses", true, -operating_costs));
  if (company.Items_in_storage > capacity) {
    sheet.add_to_income_statement(
        ledger_line("External storage", Finance_entry_group::logistics,
                    "The cost of storing products in external warehouses, this happens when our own are full", true,
                    -(static_cast<double>(company.Items_in_storage) * external_storage_price)));
  }
}

void book_interest(Finance_entry_group loan_group, double rate, std::string name, Finance_entry_group interest_group,
                   Balance_sheet& sheet) {
  double interest = 0;
  for (const FinanceReportEntry& entry : sheet.Liabilities) {
    if (in_group(entry, loan_group)) interest += entry.Value * rate;
  }
  if (interest > 0) sheet.add_to_income_statement(ledger_line(std::move(name), interest_group, "", true, -interest));
}

// Repays bank loans oldest first; what is left when every loan is repaid is ignored.
void repay_loans(double amount, Balance_sheet& sheet) {
  List<FinanceReportEntry>& liabilities = sheet.Liabilities;
  std::vector<bool> repaid(liabilities.size(), false);
  for (std::size_t i = 0; i < liabilities.size(); ++i) {
    if (!in_group(liabilities[i], Finance_entry_group::loans)) continue;
    const double owed = liabilities[i].Value;
    if (amount >= owed) {
      repaid[i] = true;
      amount -= owed;
      sheet.add_to_income_statement(ledger_line("Payement of loan", Finance_entry_group::loans, "", true, -owed));
    } else {
      liabilities[i].Value = owed - amount;
      sheet.add_to_income_statement(ledger_line("Payement of loan", Finance_entry_group::loans, "", true, -amount));
      break;
    }
  }
  remove_marked(liabilities, repaid);
}

// Adds to the company's one liability of a kind, opening it when there is none: a loan shows once,
// with what is owed on it, however many months added to it.
void add_to_loan(const FinanceReportEntry& loan, Balance_sheet& sheet) {
  for (FinanceReportEntry& liability : sheet.Liabilities) {
    if (liability.Group == loan.Group) {
      liability.Value += loan.Value;
      return;
    }
  }
  sheet.add_to_liabilities(loan);
}

// Bank loans and bridge loans are the only liabilities that live on from month to month; each
// kind is carried as one line (a game saved with a line per loan has them added together).
void carry_loans(const Balance_sheet& previous, Balance_sheet& sheet) {
  for (const FinanceReportEntry& entry : previous.Liabilities) {
    if (in_group(entry, Finance_entry_group::loans) || in_group(entry, Finance_entry_group::bridge_loans)) {
      add_to_loan(entry, sheet);
    }
  }
}

void borrow_or_repay(double increase_of_loans, Balance_sheet& sheet) {
  if (increase_of_loans > 0) {
    add_to_loan(ledger_line("Bank loan", Finance_entry_group::loans, "", true, increase_of_loans), sheet);
    sheet.add_to_income_statement(
        ledger_line("Income from bank loan", Finance_entry_group::loans, "", true, increase_of_loans));
  } else if (increase_of_loans < 0) {
    repay_loans(-increase_of_loans, sheet);
  }
}

// Sums every line of the month into the report and moves the cash of the lines marked as cash.
void sum_invoice_log(const List<FinanceReportEntry>& invoice_log, Financial_Report& report, double& balance) {
  for (const FinanceReportEntry& entry : invoice_log) {
    if (is_financing(entry)) {
      // Borrowing, repaying and buying or selling machines and warehouses move the cash, never
      // the profit: a loan is owed back and an investment is kept as an asset, so neither is
      // income nor expense and neither is taxed. Investments reach the profit as depreciation.
      if (in_group(entry, Finance_entry_group::loans)) report.Loan_repayments += entry.Value;
      if (in_group(entry, Finance_entry_group::bridge_loans)) report.Bridge_loan_repayments += entry.Value;
      if (entry.Cash_cost) balance += entry.Value;
      continue;
    }
    report.Net_Profit += entry.Value;
    if (entry.Value > 0) {
      report.Total_income += entry.Value;
    } else {
      report.Total_expenses_before_tax += entry.Value;
      report.Total_expenses_after_tax += entry.Value;
      (entry.Cash_cost ? report.Cash_costs : report.Non_cash_costs) += entry.Value;
    }
    if (!in_group(entry, Finance_entry_group::loan_intrest) &&
        !in_group(entry, Finance_entry_group::bridge_loan_intrest)) {
      report.Operating_profit += entry.Value;
    }
    if (entry.Cash_cost) balance += entry.Value;
  }
}

// A payment towards bridge loans repays a debt: it moves the cash, not the profit.
void count_bridge_payment(double paid, Financial_Report& report) { report.Bridge_loan_repayments -= paid; }

// Positive month-end cash repays bridge loans, oldest first.
void repay_bridge_loans(Financial_Report& report, double& balance, Balance_sheet& sheet) {
  List<FinanceReportEntry>& liabilities = sheet.Liabilities;
  std::vector<bool> repaid(liabilities.size(), false);
  for (std::size_t i = 0; i < liabilities.size(); ++i) {
    if (!in_group(liabilities[i], Finance_entry_group::bridge_loans)) continue;
    const double owed = liabilities[i].Value;
    if (balance >= owed) {
      sheet.add_to_income_statement(
          ledger_line("Payment of bridge loan", Finance_entry_group::bridge_loans, "", true, -owed));
      repaid[i] = true;
      balance -= owed;
      count_bridge_payment(owed, report);
    } else {
      const double paid = balance;
      liabilities[i].Value = owed - paid;
      sheet.add_to_income_statement(
          ledger_line("Payement of bridge loan", Finance_entry_group::bridge_loans, "", true, -paid));
      count_bridge_payment(paid, report);
      balance = 0;
      break;
    }
  }
  remove_marked(liabilities, repaid);
}

// The cash never stays below 0: a deficit is lent as a bridge loan.
void open_bridge_loan(Financial_Report& report, double& balance, Balance_sheet& sheet) {
  const FinanceReportEntry loan =
      ledger_line("Bridge loan", Finance_entry_group::bridge_loans,
                  "You are automatically lent out bridge loans when your balance goes beneath 0", true, -balance);
  sheet.add_to_income_statement(loan);
  add_to_loan(loan, sheet);
  report.New_bridge_loan += loan.Value;
  balance = 0;
}

// The stock's value before this month: last month's, or for the first month the material its
// units hold at the month's price.
double stock_value_before(const Company& company, const External_factors& factors, std::int64_t units) {
  if (company.Reports.size() >= 2) {
    for (const FinanceReportEntry& asset : company.Reports[company.Reports.size() - 2].Balance_sheet.Assets) {
      if (asset.Name == stock_asset_name) return asset.Value;
    }
  }
  return static_cast<double>(units) * static_cast<double>(company.Offer.Product.Material_use) *
         static_cast<double>(factors.Material_price);
}

// The stock is kept at its average cost: the units held before the month at their value, and the
// month's output at what making it cost (material and energy). Units sold leave at that average,
// and the stock's gain or loss of value is a line of the month's profit, so that costs of units
// still in stock are not lost from the books.
double book_change_of_stock(const Company& company, const External_factors& factors, Balance_sheet& sheet) {
  const Report& month = company.Reports.back();
  const std::int64_t held = company.Items_in_storage;
  const std::int64_t sold = month.Sales_report.Company_sales_statistics.Products_sold;
  const std::int64_t handled = held + sold;
  const std::int64_t aged = month.Production_report.Products_aged;
  const std::int64_t at_start = handled + aged - month.Production_report.Products_produced;
  const double value_at_start = stock_value_before(company, factors, at_start);
  // Units lost to ageing leave at the average value of the stock they were part of.
  const double lost = at_start > 0 ? value_at_start * static_cast<double>(aged) / static_cast<double>(at_start) : 0;
  if (aged > 0) {
    sheet.add_to_income_statement(ledger_line("Stock lost to ageing", Finance_entry_group::production,
                                              std::to_string(aged) + " unsold units went out of fashion", false,
                                              -lost));
  }
  const double before = value_at_start - lost;
  double cost_of_output = 0;
  for (const FinanceReportEntry& line : sheet.Invoice_log) {
    if (in_group(line, Finance_entry_group::production) && line.Cash_cost) cost_of_output -= line.Value;
  }
  const double after =
      handled > 0 ? (before + cost_of_output) * (static_cast<double>(held) / static_cast<double>(handled)) : 0;
  sheet.add_to_income_statement(ledger_line("Change of stock", Finance_entry_group::production,
                                            "The cost of units made and kept in stock, less that of units sold "
                                            "from it",
                                            false, after - before));
  return after;
}

void book_balance_sheet(double cash, double stock, Balance_sheet& sheet) {
  sheet.Bank_balance = cash;
  const FinanceReportEntry current[] = {
      ledger_line("Cash", Finance_entry_group::other, "The money in the bank", false, cash),
      ledger_line(stock_asset_name, Finance_entry_group::production, "Units in stock at their cost", false, stock)};
  sheet.Assets.insert(sheet.Assets.begin(), std::begin(current), std::end(current));
  double equity = 0;
  for (const FinanceReportEntry& asset : sheet.Assets) equity += asset.Value;
  for (const FinanceReportEntry& liability : sheet.Liabilities) equity -= liability.Value;
  sheet.add_to_liabilities(ledger_line("Private equity", Finance_entry_group::other,
                                       "The amount of money that is owned exclusively by the company", false, equity));
}

}  // namespace

namespace {

// The liabilities of a balance sheet in the given groups.
double owed_in(const Balance_sheet& sheet, std::initializer_list<Finance_entry_group> groups) {
  double owed = 0;
  for (const FinanceReportEntry& line : sheet.Liabilities) {
    for (const Finance_entry_group group : groups) {
      if (line.Group == group_value(group)) owed += line.Value;
    }
  }
  return owed;
}

}  // namespace

double bridge_loans_owed(const Company& company) {
  return company.Reports.empty() ? 0
                                 : owed_in(company.Reports.back().Balance_sheet, {Finance_entry_group::bridge_loans});
}

double debts_owed(const Balance_sheet& sheet) {
  return owed_in(sheet, {Finance_entry_group::loans, Finance_entry_group::bridge_loans});
}

double debts_owed(const Company& company) {
  return company.Reports.empty() ? 0 : debts_owed(company.Reports.back().Balance_sheet);
}

bool is_past_credit_limit(const Balance_sheet& sheet, const Rules& rules) {
  // The bank lends, in loans and in bridge loans that cover a deficit, only up to the credit
  // limit; a company that owes more cannot pay its bills and leaves the market.
  return rules.Credit_limit > 0 && debts_owed(sheet) > rules.Credit_limit;
}

bool is_past_credit_limit(const Company& company, const Rules& rules) {
  return !company.Reports.empty() && is_past_credit_limit(company.Reports.back().Balance_sheet, rules);
}

double depreciate(float& book_value, float rate) {
  const float before = book_value;
  book_value = static_cast<float>(round(static_cast<double>(before - rate * before), 2));
  return static_cast<double>(before) - static_cast<double>(book_value);
}

FinanceReportEntry investment_line(std::string name, double value) {
  return ledger_line(std::move(name), Finance_entry_group::investments, "", true, value);
}

double taxes_on(double operating_profit, float tax_rate) {
  if (!(operating_profit > 0)) return 0;
  return -round(operating_profit * static_cast<double>(tax_rate), 2);
}

Financial_Report Company::calculate_budget(const External_factors& factors, const Decisionsold& decisions) {
  KAVRO_DCHECK(!Reports.empty(), "the books close the report that the company month opened");
  Balance_sheet& sheet = Reports.back().Balance_sheet;
  Financial_Report report;

  book_storage(*this, factors.External_storage_price, sheet);
  if (Reports.size() >= 2) carry_loans(Reports[Reports.size() - 2].Balance_sheet, sheet);
  // Only the loans carried in bear interest: a loan taken this month is charged from the next.
  book_interest(Finance_entry_group::loans, factors.Intrest_rate, "Intrest payments", Finance_entry_group::loan_intrest,
                sheet);
  book_interest(Finance_entry_group::bridge_loans, factors.Bridge_loans_intrest_rate, "Bridge loan intrest payments",
                Finance_entry_group::bridge_loan_intrest, sheet);
  borrow_or_repay(decisions.Increase_of_loans, sheet);
  const double stock = book_change_of_stock(*this, factors, sheet);
  sum_invoice_log(sheet.Invoice_log, report, Balance);

  const double taxes = taxes_on(report.Operating_profit, factors.Tax_rate);
  report.Taxes = taxes;
  sheet.add_to_income_statement(
      ledger_line("Taxes", Finance_entry_group::taxes, "Taxes paid on our profit", true, taxes));
  report.Net_Profit += taxes;
  report.Total_expenses_after_tax += taxes;
  report.Cash_costs += taxes;
  Balance += taxes;

  if (Balance > 0) {
    repay_bridge_loans(report, Balance, sheet);
  } else if (Balance < 0) {
    open_bridge_loan(report, Balance, sheet);
  }
  book_balance_sheet(Balance, stock, sheet);
  return report;
}

}  // namespace kavro
