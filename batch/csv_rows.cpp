// Writing a batch game's figures as CSV.
#include "batch/csv_rows.h"

#include <string>

#include "simulation/game/league.h"
#include "simulation/json/writer.h"

namespace kavro {
namespace {

// Numbers in the shortest form that reads back exactly, as in the game's JSON.
std::string number(double value) { return json::number_text(value); }

// A name as one CSV field: quoted, quotes doubled. (Not called `quoted`: with a std::string
// argument, lookup would prefer std::quoted, which escapes quotes with a backslash.)
std::string csv_field(std::string_view text) {
  std::string field = "\"";
  for (const char c : text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field + "\"";
}

}  // namespace

void write_csv_header(std::ostream& csv) {
  csv << "seed,strategy,month,company,name,player,bankrupt,rank,market_share,products_sold,price,quality,revenue,"
         "net_income,balance,products_produced,stock,marketing,material_quality,total_income,loan_repayments,"
         "bridge_loan_repayments,new_bridge_loan,non_cash_costs,cash_costs,total_expenses_before_tax,"
         "total_expenses_after_tax,operating_profit,taxes,net_profit,demand,ecology,promotion_strength,equity\n";
}

void write_csv_month(std::ostream& csv, const Game_state& game, std::int64_t step, std::string_view strategy) {
  for (const League_row& row : league_table(game, step)) {
    const Company& company = game.Companies[static_cast<std::size_t>(row.Company)];
    const Report& report = company.Reports[static_cast<std::size_t>(step)];
    const Decisionsold& decisions = company.Decision_history[static_cast<std::size_t>(step)];
    const Financial_Report& f = report.Financial_Report;
    // A policy's name holds commas: it is quoted, the named strategies stay as they are.
    const std::string_view shown = row.Player ? strategy : std::string_view("rival");
    csv << game.Setup.Seed << ','
        << (shown.find_first_of(",\"") != std::string_view::npos ? csv_field(shown) : std::string(shown)) << ',' << step
        << ',' << row.Company << ',' << csv_field(row.Name) << ',' << (row.Player ? 1 : 0) << ','
        << (company.Bankrupt ? 1 : 0) << ',' << row.Rank << ',' << number(row.Market_share) << ',' << row.Products_sold
        << ',' << number(row.Price) << ',' << number(row.Quality) << ',' << number(row.Revenue) << ','
        << number(row.Net_income) << ',' << number(row.Balance) << ',' << report.Production_report.Products_produced
        << ',' << company.Items_in_storage << ',' << number(decisions.Marketing) << ','
        << number(decisions.Material_quality) << ',' << number(f.Total_income) << ',' << number(f.Loan_repayments)
        << ',' << number(f.Bridge_loan_repayments) << ',' << number(f.New_bridge_loan) << ','
        << number(f.Non_cash_costs) << ',' << number(f.Cash_costs) << ',' << number(f.Total_expenses_before_tax) << ','
        << number(f.Total_expenses_after_tax) << ',' << number(f.Operating_profit) << ',' << number(f.Taxes) << ','
        << number(f.Net_Profit) << ',' << report.Sales_report.Company_sales_statistics.Product_demand << ','
        << number(report.Sales_report.Product_statistics.Ecology) << ',' << number(company.Offer.Marketing_strength)
        << ',' << number(equity_in(report)) << '\n';
  }
}

}  // namespace kavro
