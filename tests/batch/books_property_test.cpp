// The books over many whole games: every strategy against 0 to 7 rivals of every difficulty, on
// several seeds, 24 months under the Standard rules. Every company's balance sheet balances every
// month, its cash moves by exactly the month's cash lines, its equity by exactly the month's net
// profit (no dividends are paid), and the sheet's cash is the company's bank balance.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "batch/batch_game.h"
#include "batch/player_strategies.h"
#include "service/play/month_with_rivals.h"
#include "service/play/undoable_game.h"
#include "service/setup/rules_settings.h"
#include "simulation/game/league.h"
#include "simulation/rivals/rival_view.h"
#include "simulation/rivals/roster.h"

namespace kavro {
namespace {

double sum_of(const List<FinanceReportEntry>& lines) {
  double sum = 0;
  for (const FinanceReportEntry& line : lines) sum += line.Value;
  return sum;
}

double magnitude_of(const List<FinanceReportEntry>& lines) {
  double sum = 0;
  for (const FinanceReportEntry& line : lines) sum += std::fabs(line.Value);
  return sum;
}

double private_equity(const Balance_sheet& sheet) {
  for (const FinanceReportEntry& line : sheet.Liabilities) {
    if (line.Name == "Private equity") return line.Value;
  }
  ADD_FAILURE() << "no private equity line";
  return 0;
}

// What a company of a new game owns: its cash, its stock at the material it holds, its machines
// and warehouses at their book values; it owes nothing yet.
double starting_capital(const Company& company, const External_factors& factors) {
  double capital = company.Balance + static_cast<double>(company.Items_in_storage) *
                                         static_cast<double>(company.Offer.Product.Material_use) *
                                         static_cast<double>(factors.Material_price);
  for (const Machine& machine : company.Machines) capital += machine.Value;
  for (const Warehouse& warehouse : company.Warehouses) capital += warehouse.Value;
  return capital;
}

// Checks one company's month against the cash it closed the month before with and its equity
// kept apart from its books: starting capital plus every month's net profit so far. Returns the
// equity after the month.
double expect_books_hold(const Company& company, double cash_before, double equity_before) {
  const Report& month = company.Reports.back();
  const Balance_sheet& sheet = month.Balance_sheet;
  const double scale = 1 + magnitude_of(sheet.Assets) + magnitude_of(sheet.Liabilities) +
                       magnitude_of(sheet.Invoice_log) + std::fabs(cash_before) + std::fabs(equity_before);
  const double tolerance = 1e-9 * scale;

  // Equity grows by the net profit less dividends, and no dividends are paid.
  const double equity = equity_before + month.Financial_Report.Net_Profit;
  EXPECT_NEAR(private_equity(sheet), equity, tolerance);
  // Assets are the loans owed plus the company's own money; a loan shows once, with its balance.
  double debts = 0;
  int loans = 0;
  int bridge_loans = 0;
  for (const FinanceReportEntry& line : sheet.Liabilities) {
    if (line.Name != "Private equity") debts += line.Value;
    loans += line.Group == group_value(Finance_entry_group::loans);
    bridge_loans += line.Group == group_value(Finance_entry_group::bridge_loans);
  }
  EXPECT_NEAR(sum_of(sheet.Assets), debts + equity, tolerance);
  EXPECT_LE(loans, 1);
  EXPECT_LE(bridge_loans, 1);

  // The cash moves by exactly the month's cash lines.
  double cash_lines = 0;
  for (const FinanceReportEntry& line : sheet.Invoice_log) {
    if (line.Cash_cost) cash_lines += line.Value;
  }
  EXPECT_NEAR(company.Balance - cash_before, cash_lines, tolerance);

  // The sheet's cash is the bank balance (what Get_bank_balance answers), as the field and as the
  // first asset.
  EXPECT_EQ(sheet.Bank_balance, company.Balance);
  EXPECT_TRUE(!sheet.Assets.empty() && sheet.Assets[0].Name == "Cash" && sheet.Assets[0].Value == company.Balance);
  return equity;
}

TEST(Books, BalanceEveryMonthOfManyGames) {
  const char* difficulties[] = {"easy", "normal", "hard"};
  const Sim_config config = batch_config(2000);
  const Rules rules = shipped_standard_rules();
  int games = 0;
  int company_months = 0;
  int bankrupt_months = 0;
  for (std::int64_t seed = 1; seed <= 3; ++seed) {
    for (std::size_t s = 0; s < player_strategy_names().size(); ++s) {
      const std::string strategy(player_strategy_names()[s]);
      Game_setup setup;
      setup.Company_name = "Player";
      setup.Rivals = static_cast<std::int64_t>((s + static_cast<std::size_t>(seed) * 3) % 8);
      setup.Difficulty = difficulties[(s + static_cast<std::size_t>(seed)) % 3];
      setup.Length = 24;
      setup.Seed = seed;
      SCOPED_TRACE(strategy + ", seed " + std::to_string(seed) + ", " + std::to_string(setup.Rivals) + " " +
                   setup.Difficulty + " rivals");
      auto made = make_game(setup, config, rules);
      ASSERT_TRUE(made) << made.error();
      Undoable_game played(std::move(*made));
      Game_state& game = played.game();
      std::vector<double> cash;
      std::vector<double> equity;
      for (const Company& company : game.Companies) {
        cash.push_back(company.Balance);
        equity.push_back(starting_capital(company, game.External_factors));
      }
      ++games;
      for (std::int64_t month = 0; month < 24 && check_game_goes_on(game); ++month) {
        SCOPED_TRACE("month " + std::to_string(month));
        game.Current_decisions[0] = *decide_player_month(strategy, observe_company(game, 0));
        game.Decisions_submitted[0] = true;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const auto stepped = trigger_month_with_rivals(played);
        testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(stepped) << stepped.error();
        for (std::size_t i = 0; i < game.Companies.size(); ++i) {
          SCOPED_TRACE("company " + std::to_string(i));
          const Company& company = game.Companies[i];
          equity[i] = expect_books_hold(company, cash[i], equity[i]);
          cash[i] = company.Balance;
          ++company_months;
          bankrupt_months += company.Bankrupt;
        }
      }
    }
  }
  std::cout << games << " games, " << company_months << " company-months checked, " << bankrupt_months
            << " of them of bankrupt companies\n";
}

}  // namespace
}  // namespace kavro
