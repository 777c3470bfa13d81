// The forecast of the coming month: the month run on a copy of the game.
#include "service/play/forecast.h"

#include <utility>

namespace kavro {
namespace {

// What the company's month shows on a copy of the game on which it has run.
Forecast forecast_of(const Game_state& played, std::size_t company) {
  const Report& report = played.Companies[company].Reports.back();
  const Sales_statistics& sales = report.Sales_report.Company_sales_statistics;
  Forecast forecast;
  forecast.Step = played.Step;
  forecast.Financial_Report = report.Financial_Report;
  forecast.Invoice_log = report.Balance_sheet.Invoice_log;
  forecast.Units_produced = report.Production_report.Products_produced;
  forecast.Units_sold = sales.Products_sold;
  forecast.Market_share = sales.Market_share;
  forecast.Balance_after = report.closing_balance;
  forecast.Stock_after = report.closing_stock;
  return forecast;
}

}  // namespace

std::expected<Forecast, std::string> forecast_month(const Game_state& game, std::size_t company,
                                                    List<Decisionsold> decisions, Game_state& copy) {
  copy = game;
  copy.Current_decisions = std::move(decisions);
  if (Status stepped = copy.Simulate_step(); !stepped) return std::unexpected(stepped.error());
  return forecast_of(copy, company);
}

}  // namespace kavro
