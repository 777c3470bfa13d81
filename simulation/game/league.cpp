// The league table, the market-share history, the score and the end of a game.
#include "simulation/game/league.h"

#include <algorithm>
#include <tuple>

#include "simulation/company/finances.h"

namespace kavro {
namespace {

// Derives the league table, the share history, the score and the end of a game from the state and
// stored reports, changing neither. Rival assignments decide which company is the player's, and
// that answer feeds both the rows and the bankruptcy test. The played length and the player's
// bankruptcy are the two ways a game ends, shared by the final result and the check that refuses
// further play. Step starts at -1, so Step + 1 is the number of months played: a Length of 12 is
// reached at Step 11, and a Length of 0 or less sets no limit.
bool has_played_length(const Game_state& game) { return game.Setup.Length > 0 && game.Step + 1 >= game.Setup.Length; }

// The player's bankruptcy ends the game; a rival's only takes it out of the market.
bool player_is_bankrupt(const Game_state& game) {
  for (std::size_t i = 0; i < game.Companies.size(); ++i) {
    if (game.Companies[i].Bankrupt && is_player_company(game, static_cast<std::int64_t>(i))) return true;
  }
  return false;
}

// What the company owns less what it owes at the end of its last month: its private equity.
double equity_of(const Company& company) {
  // Before the first month there is no balance sheet to read, so the cash stands in for equity.
  return company.Reports.empty() ? company.Balance : equity_in(company.Reports.back());
}

}  // namespace

bool is_player_company(const Game_state& game, std::int64_t company) {
  // Ownership is inferred from absence: without rivals every index counts as the player's, even
  // one outside Companies.
  return std::none_of(game.Rivals.begin(), game.Rivals.end(),
                      [company](const Rival& rival) { return rival.Company == company; });
}

double equity_in(const Report& report) {
  for (const FinanceReportEntry& line : report.Balance_sheet.Liabilities) {
    // The line is found by its exact text; if that label changed where the sheet is built, equity
    // would silently become the closing cash.
    if (line.Name == "Private equity") return line.Value;
  }
  return report.closing_balance;
}

double revenue_of(const Report& report) {
  double revenue = 0;
  for (const FinanceReportEntry& line : report.Balance_sheet.Invoice_log) {
    // Invoice lines of other groups are skipped, so costs never reduce the revenue.
    if (line.Group == group_value(Finance_entry_group::sales)) revenue += line.Value;
  }
  return revenue;
}

List<League_row> league_table(const Game_state& game, std::int64_t step) {
  List<League_row> rows = List<League_row>::empty_list();
  for (std::size_t i = 0; i < game.Companies.size(); ++i) {
    const Company& company = game.Companies[i];
    // Months count from 0 and index Reports directly, so the caller must pass a step that every
    // company has a report for.
    const Report& report = company.Reports[static_cast<std::size_t>(step)];
    const Sales_report& sales = report.Sales_report;
    League_row row;
    row.Company = static_cast<std::int64_t>(i);
    row.Name = company.Name;
    row.Player = is_player_company(game, row.Company);
    row.Market_share = sales.Company_sales_statistics.Market_share;
    row.Products_sold = sales.Company_sales_statistics.Products_sold;
    row.Price = sales.Marketing_statistics.Price;
    row.Quality = sales.Product_statistics.Quality;
    row.Revenue = revenue_of(report);
    row.Net_income = report.Financial_Report.Net_Profit;
    // The cash that month's books closed with, kept with the month, so it never changes later.
    row.Balance = report.closing_balance;
    // Judged from that month's own balance sheet rather than the company's current flag, so a
    // later bankruptcy does not alter earlier tables.
    row.Bankrupt = is_past_credit_limit(report.Balance_sheet, game.Rules);
    rows.push_back(std::move(row));
  }
  // Swapping a and b sorts in descending order, and the stable sort leaves full ties in company
  // order. Shares 40, 40, 20 with revenues 100, 300, 500 rank company 1, then 0, then 2.
  std::stable_sort(rows.begin(), rows.end(), [](const League_row& a, const League_row& b) {
    return std::tie(b.Market_share, b.Revenue) < std::tie(a.Market_share, a.Revenue);
  });
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].Rank = static_cast<std::int64_t>(i) + 1;
  return rows;
}

List<Market_share_series> market_share_history(const Game_state& game) {
  List<Market_share_series> history = List<Market_share_series>::empty_list();
  for (std::size_t i = 0; i < game.Companies.size(); ++i) {
    const Company& company = game.Companies[i];
    Market_share_series series;
    series.Company = static_cast<std::int64_t>(i);
    series.Name = company.Name;
    series.Player = is_player_company(game, series.Company);
    // An empty list rather than a null one, so a game without months is written as [] in JSON.
    series.Shares = List<float>::empty_list();
    for (const Report& report : company.Reports) {
      series.Shares.push_back(report.Sales_report.Company_sales_statistics.Market_share);
    }
    history.push_back(std::move(series));
  }
  return history;
}

Game_result game_result(const Game_state& game) {
  Game_result result;
  result.Ended = has_played_length(game) || player_is_bankrupt(game);
  // Bankruptcy takes precedence when both endings hold, matching the order in check_game_goes_on.
  if (result.Ended) result.Reason = player_is_bankrupt(game) ? "bankruptcy" : "length";
  result.Months_played = game.Step + 1;
  result.Length = game.Setup.Length;
  result.Credit_limit = game.Rules.Credit_limit;
  result.Ranking = List<Company_score>::empty_list();
  for (std::size_t i = 0; i < game.Companies.size(); ++i) {
    const Company& company = game.Companies[i];
    Company_score score;
    score.Company = static_cast<std::int64_t>(i);
    score.Name = company.Name;
    score.Player = is_player_company(game, score.Company);
    score.Bankrupt = company.Bankrupt;
    score.Equity = equity_of(company);
    if (score.Player) result.Debts = debts_owed(company);
    for (const Report& report : company.Reports) score.Cumulative_profit += report.Financial_Report.Net_Profit;
    // Equity 500 with monthly profits of 100 and -30 scores 570.
    score.Score = score.Equity + score.Cumulative_profit;
    if (!company.Reports.empty()) {
      score.Market_share = company.Reports.back().Sales_report.Company_sales_statistics.Market_share;
    }
    result.Ranking.push_back(std::move(score));
  }
  // Negating Bankrupt puts solvent companies first: one scoring -50 still ranks above a bankrupt
  // one scoring 900.
  std::stable_sort(result.Ranking.begin(), result.Ranking.end(), [](const Company_score& a, const Company_score& b) {
    // A bankrupt company ranks below every company still in business.
    return std::tuple(!b.Bankrupt, b.Score, b.Market_share) < std::tuple(!a.Bankrupt, a.Score, a.Market_share);
  });
  for (std::size_t i = 0; i < result.Ranking.size(); ++i) result.Ranking[i].Rank = static_cast<std::int64_t>(i) + 1;
  return result;
}

Status check_game_goes_on(const Game_state& game) {
  if (player_is_bankrupt(game)) return error("the game has ended: your company is bankrupt");
  if (has_played_length(game)) {
    return error("the game has ended after " + std::to_string(game.Setup.Length) + " months");
  }
  return {};
}

}  // namespace kavro
