// Games with computer rivals through the method table: the setup, rivals that never fail a month,
// the same game from the same seed, the league table, the share history and the end of a game.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numeric>
#include <string>

#include "service/setup/rules_settings.h"
#include "tests/service/service_fixture.h"
#include "tests/simulation/rivals/rival_ranges.h"

namespace kavro::service_testing {
namespace {

// The JSON array of a call's arguments, each already JSON text; built with appends, which g++ 12
// does not mistake for an overlapping copy.
std::string arguments(std::initializer_list<std::string> items) {
  // Items are joined with commas and no other characters, so {"1", "2"} becomes "[1,2]" and an
  // empty list becomes "[]". The caller must pass valid JSON, with the inner quotes already in
  // place for a string.
  std::string text = "[";
  for (const std::string& item : items) {
    // Only the bracket is in the text before the first item, so a size above 1 means an item has
    // gone in and a comma is due.
    if (text.size() > 1) text += ',';
    text += item;
  }
  text += ']';
  return text;
}

// The call takes one argument, the whole setup record, so the record becomes the only element of
// the array.
std::string setup_json(const Game_setup& setup) { return arguments({json::write(setup)}); }
// This builds a one-number array, "[3]" for 3. The tests also pass it a month for calls such as
// Get_league_table, which take only a month.
std::string company_json(std::int64_t company) { return arguments({std::to_string(company)}); }

class Rival_game : public Service_test {
 protected:
  // Loads a configuration of `population_size` customers and starts a game with the setup. The
  // game plays by neutral rules: a market this small could not keep a company out of bankruptcy.
  void start(const Game_setup& setup, std::int64_t population_size = 5000) {
    // Both settings are written before the calls that start the game. Start_game answers with the
    // latest simulated month, so "-1" means none yet and the first month played is 0. A failed
    // ASSERT returns from this helper only; the calling test goes on with its next line.
    folder_.write_sim_config(shipped_sim_config_with_population(population_size));
    folder_.write_rules("{}");
    ASSERT_EQ(ok("Initial_app_load"), "null");
    ASSERT_EQ(ok("Start_game", setup_json(setup)), "-1");
  }
  // The company comes first and the month second, so company 2 in month 5 gives "[2,5]".
  std::string month_arguments(std::int64_t company, std::int64_t month) {
    return arguments({std::to_string(company), std::to_string(month)});
  }
};

TEST_F(Rival_game, StartMakesThePlayersCompanyAndTheRivalsAndReportsThePickedSeed) {
  // Seed 0 asks the game to pick one. Its value can't be known here, so the check below only asks
  // for a positive number.
  start({"Ada Works", 3, "hard", 12, 0});
  const auto setup = record<Game_setup>("Get_game_setup");
  EXPECT_EQ(setup.Company_name, "Ada Works");
  EXPECT_EQ(setup.Rivals, 3);
  EXPECT_EQ(setup.Difficulty, "hard");
  EXPECT_EQ(setup.Length, 12);
  EXPECT_GT(setup.Seed, 0);

  const auto rivals = record<List<Rival>>("Get_rivals");
  ASSERT_EQ(rivals.size(), 3u);
  for (std::size_t i = 0; i < rivals.size(); ++i) {
    // Company 0 is the player's, so the rivals take the numbers from 1 up, in list order.
    EXPECT_EQ(rivals[i].Company, static_cast<std::int64_t>(i) + 1);
    EXPECT_EQ(rivals[i].Difficulty, "hard");
  }
  // With three rivals the valid companies are 0 to 3: this reads the last one and the next line
  // the first number past it.
  EXPECT_EQ(record<double>("Get_bank_balance", "[3]"), 1'000'000);
  EXPECT_EQ(failure("Get_bank_balance", "[4]"), "invalid company");
  // Only the player submits; the rivals decide when the month runs.
  submit(sensible_decisions());
  EXPECT_EQ(ok("Trigger_simulation", "[true]"), "0");
  const auto table = record<List<League_row>>("Get_league_table", "[0]");
  ASSERT_EQ(table.size(), 4u);
  // The player's row is looked for rather than expected at a fixed place, and the count shows that
  // exactly one row is marked as the player's.
  std::int64_t players = 0;
  for (const League_row& row : table) {
    if (row.Player) {
      ++players;
      EXPECT_EQ(row.Company, 0);
      EXPECT_EQ(row.Name, "Ada Works");
    }
  }
  EXPECT_EQ(players, 1);
}

TEST_F(Rival_game, PlaysByTheDataFoldersRulesOrTheShippedStandardOnesAndABrokenFileStartsNothing) {
  folder_.write_sim_config(shipped_sim_config_with_population(500));
  ASSERT_EQ(ok("Initial_app_load"), "null");
  ASSERT_EQ(ok("Start_game", setup_json({"Ada", 1, "easy", 12, 5})), "-1");
  EXPECT_EQ(std::stod(ok("Get_bank_balance", company_json(0))), shipped_standard_rules().Starting_balance)
      << "no rules file: the shipped Standard rules";

  // Initial_app_load isn't called again: rules written between two games take effect at the next
  // Start_game.
  folder_.write_rules("{\"Starting_balance\": 250000}");
  ASSERT_EQ(ok("Start_game", setup_json({"Ada", 1, "easy", 12, 6})), "-1");
  // Reading the rival's balance here shows that the changed rule applies to the rivals as well as
  // to the player.
  EXPECT_EQ(ok("Get_bank_balance", company_json(1)), "250000");

  folder_.write_rules("{\"Promotion_memory\": 2}");
  EXPECT_EQ(failure("Start_game", setup_json({"Ada", 1, "easy", 12, 7})),
            "error in rules.json: Promotion_memory must be 0.99 or less");
  // Each game in this test has its own seed, 5, 6 and then 7, so the seed tells which one is
  // running. A 6 shows that the refused start replaced nothing.
  EXPECT_EQ(record<Game_setup>("Get_game_setup").Seed, 6) << "the running game stays";
  EXPECT_EQ(ok("Get_bank_balance", company_json(0)), "250000");
}

TEST_F(Rival_game, BadSetupsAreRefusedAndTheRunningGameStays) {
  start({"Ada Works", 2, "easy", 24, 99});
  // A month is played first so that the kept game can be told from a fresh one: its step is 0,
  // where a new game would answer -1.
  submit(sensible_decisions());
  ASSERT_EQ(ok("Trigger_simulation", "[true]"), "0");
  // Each of these setups has a single bad field and otherwise valid values, so the error can only
  // be about that field.
  EXPECT_EQ(failure("Start_game", setup_json({"", 2, "easy", 24, 1})), "company name must not be empty");
  EXPECT_EQ(failure("Start_game", setup_json({"Ada", 9, "easy", 24, 1})), "rivals must be between 0 and 7");
  EXPECT_EQ(failure("Start_game", setup_json({"Ada", 2, "insane", 24, 1})), "difficulty must be easy, normal or hard");
  EXPECT_EQ(failure("Start_game", setup_json({"Ada", 2, "easy", 6, 1})), "length must be 12, 24, 48 or 0 (open-ended)");
  // The upper limit in the message is 2^53 - 1; up to there a double holds every whole number
  // exactly.
  EXPECT_EQ(failure("Start_game", setup_json({"Ada", 2, "easy", 24, -1})),
            "seed must be between 0 and 9007199254740991");
  EXPECT_EQ(ok("Get_simulation_step"), "0");
  EXPECT_EQ(record<Game_setup>("Get_game_setup").Seed, 99);
  EXPECT_EQ(record<List<Rival>>("Get_rivals").size(), 2u);
}

// The Market window's research: empty counts before the first month, then every customer counted
// once per offer by the market itself, the league's shares beside them and a demand curve.
TEST_F(Rival_game, MarketResearchCountsEveryCustomerOfTheLastMonth) {
  // This must come before start, while there is no game to ask about.
  EXPECT_EQ(failure("Get_market_research", "[0]"), "game hasn't loaded yet");
  start({"Ada Works", 3, "normal", 12, 7});
  EXPECT_EQ(failure("Get_market_research", "[4]"), "invalid company");
  const auto before = record<Market_research>("Get_market_research", "[0]");
  EXPECT_FALSE(before.Counted);
  // The demand curve has its 11 points even before a month has been counted.
  EXPECT_EQ(before.Demand_curve.size(), 11u);
  submit(sensible_decisions());
  EXPECT_EQ(ok("Trigger_simulation", "[true]"), "0");
  const auto research = record<Market_research>("Get_market_research", "[0]");
  const auto table = record<List<League_row>>("Get_league_table", "[0]");
  EXPECT_TRUE(research.Counted);
  EXPECT_EQ(research.Month, 0);
  ASSERT_EQ(research.Offers.size(), 4u);
  EXPECT_GT(research.Weights.Price, 0);
  for (const Offer_research& offer : research.Offers) {
    const Customer_counts& c = offer.Customers;
    // The five groups must not overlap or leave anyone out: a customer counted twice for an offer
    // would push the sum above the total, and one missed would leave it short.
    EXPECT_EQ(c.Sold_out + c.Above_price + c.Below_threshold + c.Rated_first + c.Preferred_other, research.Customers);
    EXPECT_EQ(offer.Player, offer.Company == 0);
    // Offers and league rows are matched by company number, so neither list has to be in the
    // other's order.
    for (const League_row& row : table) {
      if (row.Company == offer.Company) {
        EXPECT_EQ(row.Products_sold, offer.Products_sold);
      }
    }
  }
  // Starting at 1 gives every point a predecessor to compare with. Prices must rise strictly, so
  // two points at the same price fail.
  for (std::size_t p = 1; p < research.Demand_curve.size(); ++p)
    EXPECT_GT(research.Demand_curve[p].Price, research.Demand_curve[p - 1].Price);
}

TEST_F(Rival_game, QueriesCheckTheGameAndTheMonth) {
  // These calls have to run before start; afterwards the same queries would find a game.
  EXPECT_EQ(failure("Get_game_setup"), "game hasn't loaded yet");
  EXPECT_EQ(failure("Get_rivals"), "game hasn't loaded yet");
  EXPECT_EQ(failure("Get_league_table", "[0]"), "game hasn't loaded yet");
  EXPECT_EQ(failure("Get_market_share_history"), "game hasn't loaded yet");
  EXPECT_EQ(failure("Get_game_result"), "game hasn't loaded yet");
  start({"Ada", 1, "normal", 12, 5});
  // Right after the start even month 0 is still to come. A negative month gets its own message, so
  // the two cases stay distinct.
  EXPECT_EQ(failure("Get_league_table", "[0]"), "this step hasn't been simulated yet");
  EXPECT_EQ(failure("Get_league_table", "[-1]"), "step cannot be less than 0");
  // The answer is compared as text, so the order of the fields counts too. Before the first month
  // every company is already listed, with an empty list of shares.
  EXPECT_EQ(ok("Get_market_share_history"), R"([{"Company":0,"Name":"Ada","Player":true,"Shares":[]},)"
                                            R"({"Company":1,"Name":"Northwind Devices","Player":false,"Shares":[]}])");
}

TEST_F(Rival_game, NewSimulationStaysAOneCompanyOpenEndedGameWithoutRivals) {
  new_game();
  EXPECT_EQ(record<Game_setup>("Get_game_setup"), Game_setup{});
  // Without rivals the answer is "null", not an empty array.
  EXPECT_EQ(ok("Get_rivals"), "null");
  for (int month = 0; month < 2; ++month) play_month();
  // Two months were played, 0 and 1, so this asks for the latest one.
  const auto table = record<List<League_row>>("Get_league_table", "[1]");
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].Name, "Unnamed Company");
  EXPECT_TRUE(table[0].Player);
  EXPECT_EQ(table[0].Market_share, 100);
  EXPECT_FALSE(record<Game_result>("Get_game_result").Ended);
}

// The issue's main check: three rivals, 48 months, 20 seeds; no month fails, no rival's month is
// refused, the rivals' decisions keep their ranges, the shares add up, and the league agrees with
// the companies' own reports.
TEST_F(Rival_game, ThreeRivalsPlayFortyEightMonthsOnTwentySeedsWithoutAFailure) {
  for (std::int64_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The difficulty follows the seed's remainder by 3: seed 1 plays normal, 2 hard, 3 easy, then
    // round again. Over 20 seeds that makes 6 easy, 7 normal and 7 hard games.
    start({"Player", 3, seed % 3 == 0 ? "easy" : seed % 3 == 1 ? "normal" : "hard", 48, seed}, 5000);
    const External_factors factors = record<External_factors>("Get_External_Factors", "[0,0]");
    for (std::int64_t month = 0; month < 48; ++month) {
      SCOPED_TRACE("month " + std::to_string(month));
      // The balances must be read before the month runs, because the month changes them and the
      // range check needs what each rival held when it decided.
      std::vector<testing_rivals::Holdings> held;
      for (std::int64_t company = 1; company <= 3; ++company) {
        held.push_back({record<double>("Get_bank_balance", company_json(company)), 0, factors.Production_minimum_wage,
                        factors.Marketing_minimum_wage});
      }
      submit(sensible_decisions());
      ASSERT_EQ(ok("Trigger_simulation", "[true]"), std::to_string(month));
      for (std::int64_t company = 1; company <= 3; ++company) {
        // Rivals count from 1 but the vector from 0, so company 1's holdings are at index 0.
        testing_rivals::expect_within_ranges(
            record<Decisionsold>("Get_past_decisions", month_arguments(company, month)),
            held[static_cast<std::size_t>(company - 1)], "company " + std::to_string(company));
      }
      const auto table = record<List<League_row>>("Get_league_table", company_json(month));
      // The 0.0 start value makes the sum a double; with a plain 0 every partial sum would be cut
      // to a whole number.
      const double shares = std::accumulate(table.begin(), table.end(), 0.0,
                                            [](double sum, const League_row& row) { return sum + row.Market_share; });
      EXPECT_NEAR(shares, 100, 0.01);
      for (const League_row& row : table) {
        const auto report = record<Financial_Report>("Get_financial_report", month_arguments(row.Company, month));
        // No tolerance here: the league and the company's report must give the very same number.
        EXPECT_EQ(row.Net_income, report.Net_Profit);
      }
    }
    for (const Rival& rival : record<List<Rival>>("Get_rivals")) EXPECT_EQ(rival.Fallback_months, 0);
    const auto result = record<Game_result>("Get_game_result");
    EXPECT_TRUE(result.Ended);
    EXPECT_EQ(result.Reason, "length");
    // Months 0 to 47 have been played, so a 49th is refused even before any decisions are
    // submitted for it.
    EXPECT_EQ(failure("Trigger_simulation", "[true]"), "the game has ended after 48 months");
    // The last month's league balance is each company's cash now.
    for (const League_row& row : record<List<League_row>>("Get_league_table", "[47]")) {
      EXPECT_NEAR(row.Balance, record<double>("Get_bank_balance", company_json(row.Company)), 1e-3);
    }
  }
}

TEST_F(Rival_game, TheSameSeedAndDecisionsGiveTheSameGame) {
  auto play = [&] {
    // Each run starts its own game with the same fixed seed. Length 0 is open-ended, so the twelve
    // months can't reach an end.
    start({"Ada", 3, "normal", 0, 4242});
    std::string reports;
    for (std::int64_t month = 0; month < 12; ++month) {
      Decisionsold decisions = sensible_decisions();
      // The investment grows from 0 in month 0 to 220000 in month 11, so the runs are compared
      // over changing decisions.
      decisions.Quality_development_investment = 20000.0f * static_cast<float>(month);
      submit(decisions);
      ok("Trigger_simulation", "[true]");
      for (std::int64_t company = 0; company < 4; ++company) {
        reports += ok("Get_past_decisions", month_arguments(company, month));
        reports += ok("Get_financial_report", month_arguments(company, month));
        reports += ok("Get_sales_statistics", month_arguments(company, month));
        // The list name has to arrive as a JSON string, hence the escaped quotes inside the C++
        // literal.
        reports += ok("Get_accounting_data",
                      arguments({std::to_string(company), std::to_string(month), "\"Income_statement\""}));
      }
    }
    return reports;
  };
  const std::string first = play();
  const std::string second = play();
  // The sizes are compared first for a short message. The texts are then compared inside
  // EXPECT_TRUE, as EXPECT_EQ would print both long strings on a mismatch.
  EXPECT_EQ(first.size(), second.size());
  EXPECT_TRUE(first == second);
}

TEST_F(Rival_game, AFailedMonthOfThePlayerChangesNothingAndTheRivalsDecideAgainNextTime) {
  start({"Ada", 2, "normal", 12, 31});
  submit(sensible_decisions());
  ASSERT_EQ(ok("Trigger_simulation", "[true]"), "0");
  // The rivals' balances are taken after a successful month and joined into one text, so a change
  // in either one shows in the comparison below.
  const std::string balances = ok("Get_bank_balance", "[1]") + ok("Get_bank_balance", "[2]");
  // Within every range, but the company holds one warehouse: the month fails in logistics.
  Decisionsold failing = sensible_decisions();
  failing.Purchase_of_warehouses = -2;
  submit(failing);
  EXPECT_EQ(failure("Trigger_simulation", "[true]"), "can't sell more warehouses than you have");
  EXPECT_EQ(ok("Get_simulation_step"), "0");
  EXPECT_EQ(ok("Get_bank_balance", "[1]") + ok("Get_bank_balance", "[2]"), balances);
  // Without the player's decisions the rivals are not asked.
  start({"Ada", 2, "normal", 12, 31});
  EXPECT_EQ(failure("Trigger_simulation", "[true]"), "not all companies' decisions have been submitted");
  // The refused trigger doesn't spoil the game: once the decisions are in, the same month runs as
  // month 0.
  submit(sensible_decisions());
  EXPECT_EQ(ok("Trigger_simulation", "[true]"), "0");
  EXPECT_EQ(record<List<Rival>>("Get_rivals")[0].Fallback_months, 0);
}

TEST_F(Rival_game, TheGameEndsAfterItsLengthAndRanksEveryCompanyByScore) {
  start({"Ada", 2, "easy", 12, 8});
  for (std::int64_t month = 0; month < 12; ++month) {
    // Asked before each month, so the game must still be open after eleven months and end only
    // with the twelfth.
    EXPECT_FALSE(record<Game_result>("Get_game_result").Ended);
    play_month();
  }
  const auto result = record<Game_result>("Get_game_result");
  EXPECT_TRUE(result.Ended);
  EXPECT_EQ(result.Months_played, 12);
  ASSERT_EQ(result.Ranking.size(), 3u);
  for (std::size_t i = 0; i < result.Ranking.size(); ++i) {
    const Company_score& score = result.Ranking[i];
    // Ranks follow the position in the list, so they run 1, 2, 3 without gaps even if two scores
    // are equal.
    EXPECT_EQ(score.Rank, static_cast<std::int64_t>(i) + 1);
    // Equity of 900000 with a cumulative loss of 50000, for example, must score 850000.
    EXPECT_DOUBLE_EQ(score.Score, score.Equity + score.Cumulative_profit);
    if (i > 0) {
      EXPECT_GE(result.Ranking[i - 1].Score, score.Score);
    }
    double profit = 0;
    for (std::int64_t month = 0; month < 12; ++month) {
      profit += record<Financial_Report>("Get_financial_report", month_arguments(score.Company, month)).Net_Profit;
    }
    // The tolerance grows with the profit: 2 for a profit of 2000000. The floor of 1.0 keeps it at
    // 1e-6 or more when the profit is near zero.
    EXPECT_NEAR(score.Cumulative_profit, profit, 1e-6 * std::max(1.0, std::fabs(profit)));
  }
  // With decisions submitted, the refusal below can't be put down to missing ones; only the game's
  // length is left as the reason.
  submit(sensible_decisions());
  EXPECT_EQ(failure("Trigger_simulation", "[true]"), "the game has ended after 12 months");
  EXPECT_EQ(ok("Get_simulation_step"), "11");
  // Undoing the last month reopens the game.
  EXPECT_EQ(ok("Revert_simulation"), "10");
  EXPECT_FALSE(record<Game_result>("Get_game_result").Ended);
}

}  // namespace
}  // namespace kavro::service_testing

namespace kavro::service_testing {
namespace {

TEST_F(Rival_game, MessagesTellThePlayersRankAndTheForecastRunsTheRivalsToo) {
  start({"Ada", 2, "normal", 12, 77});
  // Before the first month the rivals' coming decisions are their strategy's, which the month accepts.
  EXPECT_TRUE(call("Forecast_month", arguments({"0", json::write(sensible_decisions())})).has_value());
  for (int month = 0; month < 2; ++month) play_month();
  std::vector<std::string> ranks;
  for (const Message& message : record<List<Message>>("Get_messages", "[0]")) {
    // The rank messages are picked out by their wording and kept in the order received; the loop
    // below relies on the first being month 0's.
    if (message.Text.find("by market share") != std::string::npos) ranks.push_back(message.Text);
  }
  ASSERT_EQ(ranks.size(), 2u);
  for (std::size_t month = 0; month < ranks.size(); ++month) {
    const auto table = record<List<League_row>>("Get_league_table", company_json(static_cast<std::int64_t>(month)));
    const auto player = std::find_if(table.begin(), table.end(), [](const League_row& row) { return row.Player; });
    // This has to be an ASSERT: the next check dereferences the iterator, which must not happen at
    // the end of the table.
    ASSERT_NE(player, table.end());
    // The message counts months from 1 and the table from 0. With rank 2 in month 0 the text is
    // "Month 1: your company ranks 2 of 3 by market share."; the 3 is the player plus two rivals.
    EXPECT_EQ(ranks[month], "Month " + std::to_string(month + 1) + ": your company ranks " +
                                std::to_string(player->Rank) + " of 3 by market share.");
  }
  // A game without rivals has no such messages.
  new_game();
  play_month();
  for (const Message& message : record<List<Message>>("Get_messages", "[0]")) {
    EXPECT_EQ(message.Text.find("by market share."), std::string::npos);
  }
}

}  // namespace
}  // namespace kavro::service_testing
