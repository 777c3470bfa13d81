// The player's messages: per month a digest and the warnings not to miss.
#include "service/play/messages.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "service/play/company_views.h"

namespace kavro {
namespace {

// A whole number with ’ between thousands.
std::string grouped(std::int64_t value) {
  std::string digits =
      std::to_string(value < 0 ? -static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += "\u2019";
    text += digits[i];
  }
  if (value < 0) text.insert(0, 1, '-');
  return text;
}

std::string month_name(std::int64_t step) { return "Month " + std::to_string(step + 1); }

std::string percent_text(float share) {
  if (!std::isfinite(share)) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", static_cast<double>(share));
  return text;
}

// The month's change of the bank balance: every line that moves cash, as the books add them.
double cash_change(const Report& report) {
  double change = 0;
  for (const FinanceReportEntry& line : report.Balance_sheet.Invoice_log) {
    if (line.Cash_cost) change += line.Value;
  }
  return change;
}

void add_month(List<Message>& messages, const Report& report) {
  const std::int64_t step = report.Month;
  const Sales_statistics& sales = report.Sales_report.Company_sales_statistics;
  const auto warn = [&](std::string text) { messages.push_back({step, "warning", month_name(step) + ": " + text}); };

  // The market stops offering a sold-out product, so it cannot count what customers wanted
  // beyond the stock: the digest gives the units sold alone rather than a demand that repeats them.
  messages.push_back({step, "info",
                      month_name(step) + ": sold " + grouped(sales.Products_sold) + " units; revenue " +
                          money_text(sales_revenue(report)) + "; net income " +
                          money_text(report.Financial_Report.Net_Profit) + "; bank balance " +
                          money_text(report.Balance_sheet.Bank_balance) + " (" + money_text(cash_change(report), true) +
                          " in the month); market share " + percent_text(sales.Market_share) + "."});
  // The market stops offering a product once its stock is gone, so the demand it counts never
  // exceeds the units sold: an empty stock after sales is the sign.
  if (report.closing_stock <= 0 && sales.Products_sold > 0) {
    warn("stock sold out: all " + grouped(sales.Products_sold) +
         " units were sold and customers may have wanted more.");
  }
  if (const std::int64_t surplus = report.Production_report.Worker_surplus; surplus < 0) {
    // The least productive employee is never put on a machine, so every place is filled only
    // with one employee more than there are places.
    const auto employees = static_cast<std::int64_t>(report.Personelle_report.Production.Number_of_employees);
    const std::int64_t places = std::max<std::int64_t>(employees - 1, 0) - surplus;
    warn("machines short of workers: " + grouped(employees) + " production employees for " + grouped(places) +
         " places on the machines; " + grouped(places + 1 - employees) +
         " more are needed to run every machine, since the least productive employee never runs one.");
  }
  if (const double bridge = report.Financial_Report.New_bridge_loan; bridge > 0) {
    warn("a bridge loan of " + money_text(bridge) + " was opened because the balance fell below 0.");
  }
  const Personelle_report& staff = report.Personelle_report;
  if (staff.General.number_left > 0) {
    warn(grouped(staff.Production.number_left) + " production and " + grouped(staff.Marketing.number_left) +
         " marketing employees left the company.");
  }
}

}  // namespace

std::string money_text(double value, bool with_sign) {
  const auto whole = static_cast<std::int64_t>(std::llround(value));
  std::string text = with_sign && whole > 0 ? "+" : "";
  text.append(grouped(whole)).append(" CHF");
  return text;
}

std::string price_text(double value) {
  const auto cents = static_cast<std::int64_t>(std::llround(value * 100));
  if (cents % 100 == 0) return money_text(value);
  const std::int64_t magnitude = cents < 0 ? -cents : cents;
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, ".%02" PRId64, magnitude % 100);
  // Built by appending: g++ 12 takes "-" + text for an overlapping copy and warns.
  std::string text = cents < 0 ? "-" : "";
  text += grouped(magnitude / 100);
  text += fraction;
  text += " CHF";
  return text;
}

List<Message> company_messages(const Company& company, const List<Message>& month_failures) {
  List<Message> messages = List<Message>::empty_list();
  std::size_t next_failure = 0;
  const auto failures_up_to = [&](std::int64_t step) {
    for (; next_failure < month_failures.size() && month_failures[next_failure].Step <= step; ++next_failure) {
      messages.push_back(month_failures[next_failure]);
    }
  };
  for (const Report& report : company.Reports) {
    failures_up_to(report.Month);
    add_month(messages, report);
  }
  failures_up_to(INT64_MAX);
  return messages;
}

}  // namespace kavro
