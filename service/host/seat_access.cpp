// The access table of the game service's published methods for the seats of a hosted game.
#include "service/host/seat_access.h"

#include <array>
#include <utility>

namespace kavro {
namespace {

using enum Seat_access;

// Decides by exact method name what a seat may do with a published method. Each row pairs a name
// with one access value, and seat_access scans the rows from the top, so if a name were listed
// twice the first row would win. The array size must equal the number of rows: too small fails to
// compile, while too large adds rows with an empty name and the enum's first value, market.
constexpr std::array<std::pair<std::string_view, Seat_access>, 35> table{{
    {"Greet", market},
    {"Get_simulation_step", market},
    {"Get_Decisions", market},
    {"Get_External_Factors", market},
    {"Get_bank_balance", own_company},
    {"Get_current_stock", own_company},
    {"Get_accounting_data", own_company},
    {"Get_financial_report", own_company},
    {"Get_sales_statistics", own_company_or_market},
    {"Get_marketing_statistics", own_company},
    {"Get_product_statistics", own_company},
    {"Get_personelle_report", own_company},
    {"Get_production_report", own_company},
    {"Get_past_decisions", own_company},
    {"Submit_decisions", own_company},
    {"Trigger_simulation", none},
    {"Revert_simulation", none},
    {"New_simulation", none},
    {"Initial_app_load", none},
    {"Get_working_decisions", own_company},
    {"Get_company_state", own_company},
    {"Get_history", own_company},
    {"Forecast_month", own_company},
    {"Get_messages", own_company},
    {"Start_game", none},
    {"Get_game_setup", market},
    {"Get_rivals", market},
    {"Get_league_table", market},
    {"Get_market_share_history", market},
    {"Get_game_result", market},
    {"Save_game", none},
    {"Load_game", none},
    {"List_saves", host},
    {"Delete_save", host},
    {"Get_autosave_problem", host},
}};

}  // namespace

Seat_access seat_access(std::string_view name) {
  for (const auto& [method, access] : table)
    if (method == name) return access;
  // Denial is the fallback: a misspelt or differently cased name, such as "greet" for "Greet",
  // ends here.
  return none;
}

}  // namespace kavro
