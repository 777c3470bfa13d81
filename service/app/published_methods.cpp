// The methods of App published to the page, in the order of App's definition.
#include "service/app/app.h"
#include "service/app/method_table.h"

namespace kavro {

// Fills the table through which the page calls App by name. Each add takes the argument count and
// types from the method's own signature, so changing a parameter in App changes what the page must
// send without any edit here. The text is what call() compares exactly, taking the first match,
// and the order of the lines is the order names() returns. The handlers keep this table's address
// and a reference to app, so both must stay in place while calls are made.
Method_table::Method_table(App& app) : app_(app) {
  add("Greet", &App::Greet);
  add("Get_simulation_step", &App::Get_simulation_step);
  add("Get_Decisions", &App::Get_Decisions);
  add("Get_External_Factors", &App::Get_External_Factors);
  add("Get_bank_balance", &App::Get_bank_balance);
  add("Get_current_stock", &App::Get_current_stock);
  add("Get_accounting_data", &App::Get_accounting_data);
  add("Get_financial_report", &App::Get_financial_report);
  add("Get_sales_statistics", &App::Get_sales_statistics);
  add("Get_marketing_statistics", &App::Get_marketing_statistics);
  add("Get_product_statistics", &App::Get_product_statistics);
  add("Get_personelle_report", &App::Get_personelle_report);
  add("Get_production_report", &App::Get_production_report);
  add("Get_past_decisions", &App::Get_past_decisions);
  add("Submit_decisions", &App::Submit_decisions);
  // The bool is unused but still counts as an argument: [true] runs the month, while [] is refused
  // as bad arguments.
  add("Trigger_simulation", &App::Trigger_simulation);
  add("Revert_simulation", &App::Revert_simulation);
  add("New_simulation", &App::New_simulation);
  add("Initial_app_load", &App::Initial_app_load);
  add("Get_working_decisions", &App::Get_working_decisions);
  add("Get_company_state", &App::Get_company_state);
  add("Get_history", &App::Get_history);
  // Two arguments in order, the company and then its decisions.
  add("Forecast_month", &App::Forecast_month);
  add("Get_messages", &App::Get_messages);
  add("Start_game", &App::Start_game);
  add("Get_game_setup", &App::Get_game_setup);
  add("Get_rivals", &App::Get_rivals);
  add("Get_league_table", &App::Get_league_table);
  add("Get_market_share_history", &App::Get_market_share_history);
  add("Get_game_result", &App::Get_game_result);
  add("Save_game", &App::Save_game);
  add("Load_game", &App::Load_game);
  add("List_saves", &App::List_saves);
  add("Delete_save", &App::Delete_save);
  add("Get_autosave_problem", &App::Get_autosave_problem);
  add("Get_settings", &App::Get_settings);
  add("Set_settings", &App::Set_settings);
  add("Open_saves_folder", &App::Open_saves_folder);
}

}  // namespace kavro
