// Tests of the month's books: storage, carried loans, interest, borrowing and repaying, the summed
// financial report, taxes, bridge loans and private equity.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "simulation/company/finances.h"

namespace kavro {
namespace {

// A ledger line as the tests compare it: its name and value.
struct Line {
  std::string name;
  double value;
  // Compares the values exactly, without a tolerance. A booked -0 still equals an expected 0.
  friend bool operator==(const Line&, const Line&) = default;
};

// Lets GoogleTest print a mismatch as readable name and value pairs.
std::ostream& operator<<(std::ostream& out, const Line& line) { return out << line.name << " " << line.value; }

// Starting at from skips the lines a case put into the ledger itself, leaving those the books
// appended.
std::vector<Line> lines(const List<FinanceReportEntry>& entries, std::size_t from = 0) {
  std::vector<Line> result;
  for (std::size_t i = from; i < entries.size(); ++i) result.push_back({entries[i].Name, entries[i].Value});
  return result;
}

// cash tells whether the line moves the company's balance; depreciation, for example, is an
// expense with cash set to false.
FinanceReportEntry entry(std::string name, Finance_entry_group group, bool cash, double value) {
  return {std::move(name), group_value(group), "", cash, value};
}

// A liability holds the amount still owed as a positive number, in contrast to costs, which are
// negative.
FinanceReportEntry bank_loan(double owed) { return entry("Bank loan", Finance_entry_group::loans, true, owed); }
FinanceReportEntry bridge_loan(double owed) {
  return entry("Bridge loan", Finance_entry_group::bridge_loans, true, owed);
}
FinanceReportEntry sales(double value) {
  return entry("Products sold in stores", Finance_entry_group::sales, true, value);
}
FinanceReportEntry cost(double value) { return entry("Material", Finance_entry_group::materials, true, value); }

// The interest rates are 1/8 and 1/16, which binary floating point holds exactly, so the interest
// can be compared without a tolerance. 0.147f is not exact, and taxes rely on rounding to cents.
External_factors factors() {
  External_factors f;
  f.External_storage_price = 2;
  f.Intrest_rate = 0.125f;
  f.Bridge_loans_intrest_rate = 0.0625f;
  f.Tax_rate = 0.147f;
  return f;
}

// A company in the month the books close: the previous month's liabilities (when there was a
// previous month) and this month's ledger lines so far.
struct Month {
  std::vector<Warehouse> warehouses{};
  std::int64_t stock = 0;
  // Cash before this month's lines are settled. Closing the books applies them: 5000 with a
  // material cost of 1000 ends at 4000.
  double balance = 0;
  // Kept apart from the liabilities because a first month has no earlier report at all, which
  // differs from an earlier month without debts.
  bool has_previous_month = false;
  std::vector<FinanceReportEntry> previous_liabilities{};
  std::vector<FinanceReportEntry> month_lines{};
  std::vector<FinanceReportEntry> assets{};
  // Positive borrows and negative repays; a repayment larger than the debt is cut to what is owed.
  float increase_of_loans = 0;
};

Company company_for(const Month& month) {
  Company company;
  company.Warehouses = List<Warehouse>(month.warehouses);
  company.Items_in_storage = month.stock;
  company.Balance = month.balance;
  // The previous report has to be pushed first, since the books treat the last report as the
  // current month and carry the loans from the one before.
  if (month.has_previous_month) {
    Report previous;
    previous.Balance_sheet.Liabilities = List<FinanceReportEntry>(month.previous_liabilities);
    // A decoy: if equity were carried over like a loan, 123 would turn up among the expected
    // liabilities.
    previous.Balance_sheet.Liabilities.push_back(
        entry("Private equity", Finance_entry_group::other, false, 123));  // never carried
    company.Reports.push_back(previous);
  }
  Report current;
  current.Month = month.has_previous_month ? 1 : 0;
  // Goes through the sheet's own method, so the lines enter the ledger as they would during a
  // month.
  for (const FinanceReportEntry& line : month.month_lines) current.Balance_sheet.add_to_income_statement(line);
  current.Balance_sheet.Assets = List<FinanceReportEntry>(month.assets);
  company.Reports.push_back(current);
  return company;
}

// Pass the same month the company was built from. Only its loan decision is read here; the rest is
// already in the company.
Financial_Report close_books(Company& company, const Month& month) {
  Decisionsold decisions;
  decisions.Increase_of_loans = month.increase_of_loans;
  return company.calculate_budget(factors(), decisions);
}

// One scenario and what the books must make of it. The expected lines also fix the order: storage,
// interest, borrowing or repaying, change of stock, taxes, and the bridge loan last, because only
// then is the final cash known.
struct Books_case {
  std::string title;
  Month month;
  std::vector<Line> booked;       // lines the books append to the invoice log, in order
  std::vector<Line> liabilities;  // the month's liabilities at the end
  double balance;                 // the company's cash at the end
};

// Together they hold 20000 units and cost 300 + 200 = 500 a month. At 20001 units the external
// price applies to the whole stock, 20001 × 2 = 40002, and not just to the one unit that does not
// fit.
const Warehouse half_of_20000_a{1, 10000, 300, 50000};
const Warehouse half_of_20000_b{2, 10000, 200, 50000};

// Interest is charged on the debt carried in, before this month's loan decision: with 8000 owed
// and 2000 borrowed it is 8000 / 8 = 1000, and cash goes 1000 - 1000 + 2000 = 2000. Equity is
// assets plus cash minus debts, here 2000 - 10000 = -8000. Bridge loans follow the remaining cash:
// 331.25 less 31.25 interest leaves 300, which lowers 500 owed to 200. The designated initializers
// must keep the order in which Month declares its fields; fields left out take their defaults.
const std::vector<Books_case> books_cases = {
    {"no warehouses still books internal storage of 0",
     {.balance = 1000},
     {{"Internal storage costs", 0}, {"Change of stock", 0}, {"Taxes", 0}},
     {{"Private equity", 1000}},
     1000},
    {"a stock filling the own capacity exactly needs no external storage",
     {.warehouses = {half_of_20000_a, half_of_20000_b}, .stock = 20000, .balance = 1000},
     {{"Internal storage costs", -500}, {"Change of stock", 0}, {"Taxes", 0}},
     {{"Private equity", 500}},
     500},
    {"one unit over capacity charges the whole stock externally",
     {.warehouses = {half_of_20000_a, half_of_20000_b}, .stock = 20001, .balance = 100000},
     {{"Internal storage costs", -500}, {"External storage", -40002}, {"Change of stock", 0}, {"Taxes", 0}},
     {{"Private equity", 59498}},
     59498},
    {"a new loan is financing: it brings cash, is never taxed and bears no interest yet",
     {.increase_of_loans = 100000},
     {{"Internal storage costs", 0}, {"Income from bank loan", 100000}, {"Change of stock", 0}, {"Taxes", 0}},
     {{"Bank loan", 100000}, {"Private equity", 0}},
     100000},
    {"a carried loan bears interest the month after",
     {.balance = 85300, .has_previous_month = true, .previous_liabilities = {bank_loan(100000)}},
     {{"Internal storage costs", 0}, {"Intrest payments", -12500}, {"Change of stock", 0}, {"Taxes", 0}},
     {{"Bank loan", 100000}, {"Private equity", -27200}},
     72800},
    {"a new loan adds to the loan owed: it shows once",
     {.balance = 1000,
      .has_previous_month = true,
      .previous_liabilities = {bank_loan(8000)},
      .increase_of_loans = 2000},
     {{"Internal storage costs", 0},
      {"Intrest payments", -1000},
      {"Income from bank loan", 2000},
      {"Change of stock", 0},
      {"Taxes", 0}},
     {{"Bank loan", 10000}, {"Private equity", -8000}},
     2000},
    {"a repayment lowers the one bank loan, which sums the lines of a game saved with one per loan",
     {.balance = 200000,
      .has_previous_month = true,
      .previous_liabilities = {bank_loan(100000), bank_loan(80000)},
      .increase_of_loans = -150000},
     {{"Internal storage costs", 0},
      {"Intrest payments", -22500},
      {"Payement of loan", -150000},
      {"Change of stock", 0},
      {"Taxes", 0}},
     {{"Bank loan", 30000}, {"Private equity", -2500}},
     27500},
    {"repaying everything owed removes the loan",
     {.balance = 210000,
      .has_previous_month = true,
      .previous_liabilities = {bank_loan(180000)},
      .increase_of_loans = -180000},
     {{"Internal storage costs", 0},
      {"Intrest payments", -22500},
      {"Payement of loan", -180000},
      {"Change of stock", 0},
      {"Taxes", 0}},
     {{"Private equity", 7500}},
     7500},
    {"repaying without any loan books nothing",
     {.balance = 1000, .increase_of_loans = -5000},
     {{"Internal storage costs", 0}, {"Change of stock", 0}, {"Taxes", 0}},
     {{"Private equity", 1000}},
     1000},
    {"an operating profit of 1000 pays exactly 147 in taxes",
     {.month_lines = {sales(1000)}},
     {{"Internal storage costs", 0}, {"Change of stock", 0}, {"Taxes", -147}},
     {{"Private equity", 853}},
     853},
    {"a loss pays no taxes",
     {.balance = 5000, .month_lines = {cost(-1000)}},
     {{"Internal storage costs", 0}, {"Change of stock", 0}, {"Taxes", 0}},
     {{"Private equity", 4000}},
     4000},
    {"a deficit of 500 opens a bridge loan",
     {.month_lines = {cost(-500)}},
     {{"Internal storage costs", 0}, {"Change of stock", 0}, {"Taxes", 0}, {"Bridge loan", 500}},
     {{"Bridge loan", 500}, {"Private equity", -500}},
     0},
    {"a deficit adds to the bridge loan owed: it shows once",
     {.has_previous_month = true, .previous_liabilities = {bridge_loan(400)}, .month_lines = {cost(-475)}},
     {{"Internal storage costs", 0},
      {"Bridge loan intrest payments", -25},
      {"Change of stock", 0},
      {"Taxes", 0},
      {"Bridge loan", 500}},
     {{"Bridge loan", 900}, {"Private equity", -900}},
     0},
    {"300 of month-end cash repays part of a bridge loan of 500",
     {.balance = 331.25, .has_previous_month = true, .previous_liabilities = {bridge_loan(500)}},
     {{"Internal storage costs", 0},
      {"Bridge loan intrest payments", -31.25},
      {"Change of stock", 0},
      {"Taxes", 0},
      {"Payement of bridge loan", -300}},
     {{"Bridge loan", 200}, {"Private equity", -200}},
     0},
    {"bridge loans of a game saved with one line each are repaid as one",
     {.balance = 556.25, .has_previous_month = true, .previous_liabilities = {bridge_loan(500), bridge_loan(400)}},
     {{"Internal storage costs", 0},
      {"Bridge loan intrest payments", -56.25},
      {"Change of stock", 0},
      {"Taxes", 0},
      {"Payement of bridge loan", -500}},
     {{"Bridge loan", 400}, {"Private equity", -400}},
     0},
    {"cash beyond the bridge loan repays it and keeps the rest",
     {.balance = 1000, .has_previous_month = true, .previous_liabilities = {bridge_loan(500)}},
     {{"Internal storage costs", 0},
      {"Bridge loan intrest payments", -31.25},
      {"Change of stock", 0},
      {"Taxes", 0},
      {"Payment of bridge loan", -500}},
     {{"Private equity", 468.75}},
     468.75},
    {"private equity is every asset, cash included, minus loans and bridge loans",
     {.balance = 10000,
      .has_previous_month = true,
      .previous_liabilities = {bank_loan(60000), bridge_loan(40000)},
      .assets = {entry("Machine as asset", Finance_entry_group::production, false, 500000)}},
     {{"Internal storage costs", 0},
      {"Intrest payments", -7500},
      {"Bridge loan intrest payments", -2500},
      {"Change of stock", 0},
      {"Taxes", 0}},
     {{"Bank loan", 60000}, {"Bridge loan", 40000}, {"Private equity", 400000}},
     0},
};

TEST(CalculateBudget, BooksTheLinesOfEachCase) {
  for (const Books_case& c : books_cases) {
    // Adds the case's title to a failure message, which would otherwise not tell which scenario
    // went wrong.
    SCOPED_TRACE(c.title);
    Company company = company_for(c.month);
    close_books(company, c.month);
    const Balance_sheet& sheet = company.Reports.back().Balance_sheet;
    // The case's own lines come first in the log, so their number is where the booked ones begin.
    EXPECT_EQ(lines(sheet.Invoice_log, c.month.month_lines.size()), c.booked);
    EXPECT_EQ(lines(sheet.Liabilities), c.liabilities);
    EXPECT_EQ(company.Balance, c.balance);
  }
}

// Uses two old loan lines and a repayment because the books then merge and reduce the debt. That
// must happen in the current month's liabilities and not in the list it was carried from.
TEST(CalculateBudget, LeavesThePreviousMonthAsItWas) {
  const Month month{.balance = 200000,
                    .has_previous_month = true,
                    .previous_liabilities = {bank_loan(100000), bank_loan(80000)},
                    .increase_of_loans = -150000};
  Company company = company_for(month);
  // Taken before the books close, so that there is an unchanged state to compare with.
  const Report previous = company.Reports[0];
  close_books(company, month);
  EXPECT_EQ(company.Reports[0], previous);
}

TEST(CalculateBudget, SumsTheInvoiceLogIntoTheReport) {
  // One month with income, a non-cash cost, a cash cost, interest and a new loan, so that a line
  // summed into the wrong field shows up.
  const Month month{
      .balance = 1000,
      .has_previous_month = true,
      .previous_liabilities = {bank_loan(10000)},
      .month_lines = {sales(5000), entry("Depreciation", Finance_entry_group::production, false, -100), cost(-400)},
      .increase_of_loans = 2000};
  Company company = company_for(month);
  const Financial_Report report = close_books(company, month);

  // Operating profit 5000 - 100 - 400 (the interest of 1250 and the new loan of 2000 are left
  // out); 4500 * 0.147f is just under 661.5 and rounds to it.
  EXPECT_EQ(report.Total_income, 5000);
  // Despite its name the field holds the month's loan cash in both directions: positive when
  // borrowing, as here, and negative when repaying.
  EXPECT_EQ(report.Loan_repayments, 2000);
  EXPECT_EQ(report.Bridge_loan_repayments, 0);
  EXPECT_EQ(report.New_bridge_loan, 0);
  EXPECT_EQ(report.Non_cash_costs, -100);
  EXPECT_EQ(report.Cash_costs, -400 - 1250 - 661.5);
  // Depreciation counts as an expense although no cash moves: -100 - 400 - 1250 = -1750. The loan
  // is left out.
  EXPECT_EQ(report.Total_expenses_before_tax, -1750);
  EXPECT_EQ(report.Total_expenses_after_tax, -1750 - 661.5);
  EXPECT_EQ(report.Operating_profit, 4500);
  EXPECT_EQ(report.Taxes, -661.5);
  // Net profit does include the interest that operating profit ignores: 5000 - 1750 - 661.5 =
  // 2588.5.
  EXPECT_EQ(report.Net_Profit, 5000 - 1750 - 661.5);
  // The depreciation does not move the cash; the loan does.
  EXPECT_EQ(company.Balance, 1000 + 5000 - 400 - 1250 + 2000 - 661.5);
}

// Taxes come from the operating profit of 1000 alone, giving 147. Interest of 5000 / 8 = 625
// lowers the net profit but not the tax, and the repaid 5000 lowers only the cash, which ends at
// 5228.
TEST(CalculateBudget, ARepaymentIsNoExpenseAndLowersNoTax) {
  const Month month{.balance = 10000,
                    .has_previous_month = true,
                    .previous_liabilities = {bank_loan(5000)},
                    .month_lines = {sales(1000)},
                    .increase_of_loans = -5000};
  Company company = company_for(month);
  const Financial_Report report = close_books(company, month);
  EXPECT_EQ(report.Loan_repayments, -5000);
  EXPECT_EQ(report.Operating_profit, 1000);
  EXPECT_EQ(report.Taxes, -147);
  EXPECT_EQ(report.Total_expenses_before_tax, -625) << "the interest only";
  EXPECT_EQ(report.Net_Profit, 1000 - 625 - 147);
  EXPECT_EQ(company.Balance, 10000 + 1000 - 625 - 5000 - 147);
}

TEST(CalculateBudget, BridgeLoansChangeOnlyTheirFieldsOfTheReport) {
  const Month opening{.month_lines = {cost(-500)}};
  Company company = company_for(opening);
  const Financial_Report opened = close_books(company, opening);
  EXPECT_EQ(opened.New_bridge_loan, 500);
  // The bridge loan lifts the cash from -500 to 0, yet it is debt: it must not appear as income or
  // soften the loss.
  EXPECT_EQ(opened.Total_income, 0);
  EXPECT_EQ(opened.Net_Profit, -500);
  EXPECT_EQ(opened.Bridge_loan_repayments, 0);

  const Month repaying{.balance = 331.25, .has_previous_month = true, .previous_liabilities = {bridge_loan(500)}};
  company = company_for(repaying);
  const Financial_Report repaid = close_books(company, repaying);
  // Repaying a debt is no expense: only the interest is.
  EXPECT_EQ(repaid.Bridge_loan_repayments, -300);
  EXPECT_EQ(repaid.Cash_costs, -31.25);
  EXPECT_EQ(repaid.Total_expenses_before_tax, -31.25);
  EXPECT_EQ(repaid.Total_expenses_after_tax, -31.25);
  EXPECT_EQ(repaid.Net_Profit, -31.25);
  EXPECT_EQ(repaid.Operating_profit, 0);
  EXPECT_EQ(repaid.New_bridge_loan, 0);
}

TEST(TaxesOn, RoundsAPositiveProfitToCentsAndTaxesNothingElse) {
  EXPECT_EQ(taxes_on(1000, 0.147f), -147);
  // 0.01 × 0.147 is 0.00147, which rounds to no cents at all. The equality check accepts 0 with
  // either sign.
  EXPECT_EQ(taxes_on(0.01, 0.147f), -0.0);
  // The product is about 1814.813 and is rounded to the nearest cent.
  EXPECT_EQ(taxes_on(12345.67, 0.147f), -1814.81);
  EXPECT_EQ(taxes_on(0, 0.147f), 0);
  EXPECT_EQ(taxes_on(-1000, 0.147f), 0);
  // NaN is not greater than 0, so it falls under the untaxed profits and does not spread into the
  // books through the tax line.
  EXPECT_EQ(taxes_on(NAN, 0.147f), 0);
}

}  // namespace
}  // namespace kavro
