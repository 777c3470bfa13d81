// The month's books of a company: Company::calculate_budget and the tax rule it applies.
#pragma once

#include <string>

#include "simulation/records/company.h"

namespace kavro {

// Writes a month's depreciation off a book value at the given share, to the cent, and returns the
// amount written off: exactly what the book value lost, so the books and the assets agree.
double depreciate(float& book_value, float rate);

// A ledger line of a machine or warehouse bought (negative) or sold (positive): it moves the cash
// and the assets, never the profit.
FinanceReportEntry investment_line(std::string name, double value);

// The taxes on a month's operating profit, as a ledger value: minus the profit times the rate,
// rounded to cents, or 0 when there was no profit.
double taxes_on(double operating_profit, float tax_rate);

// The bridge loans a company owes at the end of its last month.
double bridge_loans_owed(const Company& company);

// The bank loans and bridge loans owed on a balance sheet, or by a company at the end of its last
// month.
double debts_owed(const Balance_sheet& sheet);
double debts_owed(const Company& company);

// True when the rules set a credit limit and the debts exceed it: bankrupt at the end of that
// month, or of the company's last one.
bool is_past_credit_limit(const Balance_sheet& sheet, const Rules& rules);
bool is_past_credit_limit(const Company& company, const Rules& rules);

}  // namespace kavro
