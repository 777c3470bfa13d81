// The small operations that belong to the records themselves.
#include <utility>

#include "simulation/records/employee.h"
#include "simulation/records/finance.h"

namespace kavro {

// Codes other than 0, 1 and 2 yield "unknown" instead of failing, so a new employee type needs its
// own case here.
std::string Employee::get_type() const {
  switch (Employee_type) {
    case 0:
      return "production";
    case 1:
      return "marketing";
    case 2:
      return "executive";
    default:
      return "unknown";
  }
}

// Appends only, so lines keep booking order; no total or cash balance changes here.
void Balance_sheet::add_to_income_statement(FinanceReportEntry entry) { Invoice_log.push_back(std::move(entry)); }

// Takes its own entry by value; nothing is added to Invoice_log.
void Balance_sheet::add_to_liabilities(FinanceReportEntry entry) { Liabilities.push_back(std::move(entry)); }

}  // namespace kavro
