// Tests of kavro-batch: the command line's checks and the CSV rows of a small game.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_game.h"
#include "batch/batch_options.h"
#include "batch/player_policy.h"
#include "batch/player_strategies.h"
#include "simulation/rivals/rival_view.h"

namespace kavro {
namespace {

// Exercises the batch program in process, from argument texts to finished CSV. The option tests
// pass argument lists through parse and compare whole error texts or parsed fields. The game tests
// hand a filled Batch_options to run_batch_game, which writes to string streams and returns its
// failure as a text with an exit code. The strategy test needs no game: it builds a market view by
// hand and checks the decisions made from it.
[[nodiscard]] std::expected<Batch_options, std::string> parse(std::vector<std::string_view> arguments) {
  return parse_batch_options(arguments);
}

TEST(BatchOptions, RefusesBadArgumentsWithAClearText) {
  // The two --speed rows pin an order of checks: an unknown name is reported even when its value
  // is missing, while the known --seed reports the missing value. The numeric rows sit just
  // outside their range, such as 8 rivals where 7 is the most.
  const struct {
    std::vector<std::string_view> arguments;
    std::string error;
  } cases[] = {
      {{}, "give either --strategy or --decisions"},
      {{"--strategy", "price-cut", "--decisions", "d.json"}, "give either --strategy or --decisions"},
      {{"--strategy", "gamble"}, "unknown strategy gamble"},
      {{"--strategy", "price-cut", "--rivals", "8"}, "--rivals must be a whole number from 0 to 7"},
      {{"--strategy", "price-cut", "--months", "2x"}, "--months must be a whole number from 1 to 1200"},
      {{"--strategy", "price-cut", "--difficulty", "brutal"}, "--difficulty must be easy, normal or hard"},
      {{"--strategy", "price-cut", "--seed"}, "--seed needs a value"},
      {{"--strategy", "price-cut", "--speed", "1"}, "unknown option --speed"},
      {{"--strategy", "price-cut", "--speed"}, "unknown option --speed"},
      {{"--strategy", "policy:price=1.2,luck=3"}, "unknown policy lever luck"},
      {{"--strategy", "policy:hours"}, "unknown policy lever hours"},
      {{"--strategy", "policy:hours=25"}, "policy lever hours must be a number from 0.000000 to 24.000000"},
  };
  for (const auto& c : cases) {
    const auto options = parse(c.arguments);
    // Ends the test when bad arguments are accepted, since error() may only be called on a failed
    // result.
    ASSERT_FALSE(options) << c.error;
    EXPECT_EQ(options.error(), c.error);
  }
  const auto options = parse({"--strategy", "heavy-promotion", "--rivals", "2", "--seed", "7", "--population", "500"});
  ASSERT_TRUE(options) << options.error();
  EXPECT_EQ(options->rivals, 2);
  EXPECT_EQ(options->seed, 7);
  EXPECT_EQ(options->population, 500);
  // Neither --months nor --rules was given, so this and the next check pin the defaults.
  EXPECT_EQ(options->months, 24);
  EXPECT_EQ(options->rules, "standard");

  const auto policy = parse_policy("policy:price=1.25,training=62000");
  ASSERT_TRUE(policy) << policy.error();
  EXPECT_FLOAT_EQ(policy->price, 1.25f);
  EXPECT_FLOAT_EQ(policy->training, 62000);
  EXPECT_FLOAT_EQ(policy->hours, Player_policy{}.hours) << "a lever left out keeps its value";
}

// Splits text at its newlines. A newline at the very end adds no empty line, so the size is the
// number of rows; empty text gives an empty vector, which has no element 0 to read.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(BatchGame, WritesOneRowPerCompanyAndMonth) {
  Batch_options options;
  options.strategy = "price-cut";
  options.rivals = 2;
  options.months = 3;
  options.seed = 4;
  options.population = 400;
  options.rules = "neutral";  // no bankruptcy can end this small game early
  std::ostringstream csv, progress, again, progress_again;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const auto ran = run_batch_game(options, csv, progress);
  const auto ran_again = run_batch_game(options, again, progress_again);
  ::testing::internal::GetCapturedStdout();
  ::testing::internal::GetCapturedStderr();
  // Both captures have ended by this point. An ASSERT that returned with one still open would make
  // the next capture in the same process abort.
  ASSERT_TRUE(ran) << ran.error().text;
  ASSERT_TRUE(ran_again);
  const std::vector<std::string> lines = lines_of(csv.str());
  // One header plus a row for each of 3 companies (the player and 2 rivals) in each of 3 months:
  // 10 lines. It must be an ASSERT because the next check reads lines[0].
  ASSERT_EQ(lines.size(), 1u + 3 * 3);
  EXPECT_TRUE(lines[0].starts_with("seed,strategy,month,company,name,player,bankrupt,rank,market_share"));
  EXPECT_EQ(lines_of(progress.str()).size(), 3u);
  EXPECT_EQ(lines_of(again.str())[0], lines[0]);
  int player_rows = 0;
  // Starts at 1 to skip the header. Each comparison adds 0 or 1, and the expected 3 is one player
  // row a month, so a rival's row must not carry the player's strategy.
  for (std::size_t i = 1; i < lines.size(); ++i) player_rows += lines[i].find(",price-cut,") != std::string::npos;
  EXPECT_EQ(player_rows, 3);
}

// A plan that sold every unit it made at full hours can only make more with another machine,
// though the demand counted while it had stock barely passes its sales.
TEST(PlayerStrategies, PlansGrowTheirPlantWhenTheySoldOutAtFullHours) {
  Rival_view view;
  view.month = 4;
  view.balance = 5'000'000;
  view.machines = 5;
  view.required_workers = 25;
  view.production_staff = 25;
  view.marketing_staff = 5;
  view.price = 100;
  view.has_last_month = true;
  // Demand equals output here, so a test for demand running a twentieth ahead of output (105,000)
  // would not see the shortage.
  view.produced = view.sold = view.demand = 100'000;
  view.average_sold = 100'000;
  view.revenue = 10'000'000;
  view.others_average_price = 100;
  view.production_minimum_wage = 60'000;
  view.marketing_minimum_wage = 80'000;
  view.machine_price = 100'000;
  view.machine_required_workers = 5;
  Decisionsold last;
  last.Working_hours_for_production = 8;
  view.last_decisions = last;
  // The variants are copied once the base view is complete, and each changes one circumstance.
  // last_decisions has to be set by then, because the next line writes through it.
  Rival_view short_hours = view;
  short_hours.last_decisions->Working_hours_for_production = 6;  // more hours would make more
  Rival_view stocked = view;
  stocked.stock = 30'000;
  Rival_view seven = view;
  seven.machines = 7;
  // Keeps the larger plant fully staffed at the same 5 workers a machine: 7 × 5 = 35.
  seven.required_workers = seven.production_staff = 35;
  const struct {
    const char* strategy;
    // Held by reference, so the views have to outlive the table.
    const Rival_view& view;
    std::int64_t machines;
  } cases[] = {{"all-round", view, 1},         {"quality-first", view, 1}, {"all-round", short_hours, 0},
               {"all-round", stocked, 0},      {"all-round", seven, 1},    {"quality-first", seven, 0},
               {"policy:machines=6", view, 1}, {"steady", view, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.strategy) + " with " + std::to_string(c.view.machines) + " machines");
    const auto decided = decide_player_month(c.strategy, c.view);
    ASSERT_TRUE(decided);
    EXPECT_EQ(decided->Purchase_of_machines, c.machines);
    // One machine bought asks for at least 1 × 5 = 5 hires; where none is expected the bound is 0
    // and only rules out a negative number.
    EXPECT_GE(decided->New_hires_in_production, c.machines * view.machine_required_workers) << "staff for it too";
  }
}

TEST(BatchGame, ABadFileIsExitCodeTwo) {
  Batch_options options;
  options.decisions_file = "/nonexistent/decisions.json";
  std::ostringstream csv, progress;
  const auto ran = run_batch_game(options, csv, progress);
  ASSERT_FALSE(ran);
  EXPECT_EQ(ran.error().exit_code, 2);
  EXPECT_EQ(ran.error().text, "error loading the decisions file at '/nonexistent/decisions.json'");

  options.decisions_file.clear();
  // Moves the same options from a decisions file to a strategy, which leaves the rules path as the
  // only one that cannot be opened.
  options.strategy = "price-cut";
  options.rules = "/nonexistent/rules.json";
  const auto bad_rules = run_batch_game(options, csv, progress);
  ASSERT_FALSE(bad_rules);
  EXPECT_EQ(bad_rules.error().exit_code, 2);
  EXPECT_EQ(bad_rules.error().text, "error loading the rules file at '/nonexistent/rules.json'");
}

}  // namespace
}  // namespace kavro
