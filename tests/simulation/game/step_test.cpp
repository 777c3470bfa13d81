// Tests of the monthly step: the order of its phases, the market's figures, and its trace and
// results lines on their streams.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "simulation/base/random.h"
#include "simulation/game/generation.h"
#include "tests/support/decision_sets.h"
#include "tests/support/shipped_settings.h"

namespace kavro {
namespace {

// A new game of `companies` companies whose decisions for the first month are in.
Game_state game_ready_to_run(std::int64_t companies, std::int64_t population_size = 2000) {
  // The seed is set before New_game, so whatever the generation draws from this generator repeats
  // from run to run.
  random::set_seed(5);
  Game_state game = New_game(companies, "step", shipped_config_with_population(population_size)).value();
  for (std::size_t i = 0; i < game.Current_decisions.size(); ++i) {
    Decisionsold& decisions = game.Current_decisions[i];
    decisions = quiet_decisions();
    // Each company gets its own marketing figure, 5000 for company 0 and 10000 for company 1, so a
    // mix-up between companies shows in their reports.
    decisions.Marketing = 5000.0f * static_cast<float>(i + 1);
    game.Decisions_submitted[i] = true;
  }
  return game;
}

struct Streams {
  std::string out;
  std::string err;
};

// Runs one step with both streams captured. The status comes back through a parameter, so a test
// can look at the output of a failing step too. Both captures are ended before returning, because
// gtest allows just one active capture per stream.
Streams run_step(Game_state& game, Status& status) {
  // Text still waiting in stdio's buffer is pushed out before the redirection, so earlier output
  // does not land in the capture; the flush after the step does the same for the step's own text.
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  status = game.Simulate_step();
  std::fflush(stdout);
  Streams streams;
  streams.out = ::testing::internal::GetCapturedStdout();
  streams.err = ::testing::internal::GetCapturedStderr();
  return streams;
}

// True when `lines` appear in `text` in this order, each as a whole line.
::testing::AssertionResult has_lines_in_order(const std::string& text, const std::vector<std::string>& lines) {
  std::size_t from = 0;
  for (const std::string& line : lines) {
    // A hit counts only at the start of the text or right after a newline. Looking for "b" in
    // "ab\nb\n", the hit at 1 follows 'a' and is passed over, the one at 3 is accepted, and the
    // next search starts at 3 + 1 + 1 = 5.
    std::size_t at = text.find(line + "\n", from);
    while (at != std::string::npos && at != 0 && text[at - 1] != '\n') at = text.find(line + "\n", at + 1);
    if (at == std::string::npos)
      return ::testing::AssertionFailure() << "missing in order: [" << line << "] in\n" << text;
    from = at + line.size() + 1;
  }
  return ::testing::AssertionSuccess();
}

bool ends_with(const std::string& text, const std::string& end) {
  // The size is compared first: with a shorter text the unsigned subtraction would wrap, and
  // compare throws on a start past the end.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Average of Base_need minus owned units over every customer, from the customer records.
double average_missing(const Population& population) {
  double missing = 0;
  for (std::int64_t i = 0; i < population.size(); ++i) {
    const Customer customer = population.customer(i);
    // The owned count is made signed before subtracting, so a customer with more units than its
    // need counts as a negative amount instead of wrapping.
    missing += static_cast<double>(customer.Base_need - static_cast<std::int64_t>(customer.Owned_products.size()));
  }
  return missing / static_cast<double>(population.size());
}

TEST(SimulateStep, RunsEveryPhaseAndFillsTheMonth) {
  Game_state game = game_ready_to_run(2);
  // A copy taken before the step: the step clears the submitted flags but must leave the decisions
  // themselves as they were.
  const List<Decisionsold> decisions = game.Current_decisions;
  Status status;
  run_step(game, status);
  ASSERT_TRUE(status) << status.error();

  EXPECT_EQ(game.Step, 0);
  EXPECT_TRUE(game.Step_simulated);
  EXPECT_EQ(game.External_factors.Month, 0);
  EXPECT_EQ(game.Decisions_submitted, (List<bool>{false, false}));
  EXPECT_EQ(game.Current_decisions, decisions);
  ASSERT_EQ(game.Market_sales_statistics.size(), 1u);
  const Sales_statistics& market = game.Market_sales_statistics[0];
  EXPECT_EQ(market.Market_share, 100);
  // The first month has nothing before it, so its whole sales figure is the difference.
  EXPECT_EQ(market.Difference_to_previous_month, market.Products_sold);

  std::int64_t sold = 0;
  float shares = 0;
  for (std::size_t i = 0; i < 2; ++i) {
    const Company& company = game.Companies[i];
    ASSERT_EQ(company.Reports.size(), 1u);
    ASSERT_EQ(company.Decision_history.size(), 1u);
    EXPECT_EQ(company.Reports[0].Month, 0);
    const Sales_statistics& own = company.Reports[0].Sales_report.Company_sales_statistics;
    sold += own.Products_sold;
    shares += own.Market_share;
    // The figures differ per company, so this fails if a report was built from the other company's
    // decisions.
    EXPECT_EQ(company.Reports[0].Sales_report.Marketing_statistics.Promotion, decisions[i].Marketing);
    EXPECT_EQ(company.Reports[0].Balance_sheet.Liabilities.back().Name, "Private equity");
  }
  EXPECT_EQ(market.Products_sold, sold);
  // Without any sale the totals above would agree trivially as 0 == 0.
  ASSERT_GT(sold, 0);
  EXPECT_NEAR(shares, 100, 1e-3);

  for (Decisionsold& next : game.Current_decisions) next.Marketing = 1;
  game.Decisions_submitted = List<bool>{true, true};
  // Copied out before the second step, because that step appends to the list `market` refers into
  // and growing a list may move its elements.
  const std::int64_t first_month_sold = market.Products_sold;
  run_step(game, status);
  ASSERT_TRUE(status) << status.error();
  EXPECT_EQ(game.Market_sales_statistics[1].Difference_to_previous_month,
            game.Market_sales_statistics[1].Products_sold - first_month_sold);
}

TEST(SimulateStep, WritesItsTraceAndResultsOnTheirStreams) {
  Game_state game = game_ready_to_run(2);
  Status status;
  const Streams streams = run_step(game, status);
  ASSERT_TRUE(status) << status.error();

  // The company lines go to stdout and the phase banners to stderr, so order can be checked within
  // each stream but not between them. The list also shows that both companies are simulated before
  // the first report is compiled. Spelling and trailing spaces must match exactly.
  EXPECT_TRUE(has_lines_in_order(streams.out, {"--------------- Simulating company 0 -------------- ",
                                               "--------------- Simulating company 1 -------------- ",
                                               "Compiling reports for company 0", "Compiling reports for company 1"}));
  EXPECT_TRUE(has_lines_in_order(streams.err,
                                 {"=============== Simulating companies ==============", "Simulating companies done!",
                                  "---------------- Simulatig economy ----------------", "Simulatig economy done!",
                                  "================ Compiling reports =============== "}));

  const std::int64_t sold0 = game.Companies[0].Reports[0].Sales_report.Company_sales_statistics.Products_sold;
  const std::int64_t sold1 = game.Companies[1].Reports[0].Sales_report.Company_sales_statistics.Products_sold;
  char missing[64];
  // Recomputed from the customers as the step left them, with "%f" and so six decimals, to match
  // the printed text digit for digit.
  std::snprintf(missing, sizeof missing, "%f", average_missing(game.Population));
  EXPECT_TRUE(ends_with(streams.out, "Company 0: Unnamed Company:\nProducts sold: " + std::to_string(sold0) +
                                         "\nCompany 1: Unnamed Company:\nProducts sold: " + std::to_string(sold1) +
                                         "\navr missing products: " + missing + "\n"))
      << streams.out;
  EXPECT_TRUE(ends_with(streams.err,
                        "=================================================== \n"
                        "               Simulation step done!\n\n"
                        "===================== RESULTS ===================== \n"
                        "Month:  0\n\n\nTotal products sold:  " +
                            std::to_string(sold0 + sold1) + "\n"))
      << streams.err;
}

TEST(SimulateStep, PrintsACompanysNameEscaped) {
  // A name from a save made elsewhere can hold anything; printed raw it would retitle the
  // terminal and forge a line of the trace.
  Game_state game = game_ready_to_run(1);
  // The name holds an escape character, a bell and a newline. Each hex escape is followed by a
  // character that is not a hex digit, which ends it where intended.
  game.Companies[0].Name = "Ada\x1B]0;pwned\x07\nCompany 9: forged";
  Status status;
  const Streams streams = run_step(game, status);
  ASSERT_TRUE(status) << status.error();
  // The doubled backslashes stand for literal ones: the newline must arrive as the four characters
  // \x0A, which keeps the forged "Company 9" on company 0's line.
  EXPECT_NE(streams.out.find("Company 0: Ada\\x1B]0;pwned\\x07\\x0ACompany 9: forged:\n"), std::string::npos)
      << streams.out;
  EXPECT_EQ(streams.out.find('\x1B'), std::string::npos);
}

TEST(SimulateStep, AnEmptyPopulationPrintsNaN) {
  Game_state game = game_ready_to_run(1, 0);
  Status status;
  const Streams streams = run_step(game, status);
  ASSERT_TRUE(status) << status.error();
  // With no customers the average is 0 / 0. The text expected is "NaN" in this exact case, which
  // printf's "%f" would not give.
  EXPECT_TRUE(ends_with(streams.out, "\navr missing products: NaN\n")) << streams.out;
}

TEST(SimulateStep, FailsWhenTheDecisionsDoNotMatchTheCompanies) {
  Game_state game = game_ready_to_run(2);
  game.Current_decisions.erase(game.Current_decisions.begin());
  Status status;
  const Streams streams = run_step(game, status);
  EXPECT_EQ(status, error("amount of decisions does not match number of companies"));
  // The empty stderr shows that the mismatch is found before the first phase banner is written.
  EXPECT_EQ(streams.err, "");
  EXPECT_EQ(game.Companies[0].Reports.size(), 0u);
}

TEST(SimulateStep, PassesOnACompanysErrorAndStopsThere) {
  Game_state game = game_ready_to_run(2);
  game.Current_decisions[0].Purchase_of_warehouses = -2;  // it holds one
  Status status;
  const Streams streams = run_step(game, status);
  EXPECT_EQ(status, error("can't sell more warehouses than you have"));
  // Company 0 fails first, so company 1 gets neither a trace line nor a report, and the market
  // gets no month.
  EXPECT_EQ(streams.out.find("Simulating company 1"), std::string::npos);
  EXPECT_EQ(game.Companies[1].Reports.size(), 0u);
  EXPECT_EQ(game.Market_sales_statistics.size(), 0u);
}

// Decisions that did not come through the service are checked too, before anything changes.
TEST(SimulateStep, RefusesDecisionsOutOfRangeBeforeAnythingChanges) {
  Game_state game = game_ready_to_run(2);
  // The fault is in the second company's decisions, so the step has to check both sets before it
  // starts on company 0.
  game.Current_decisions[1].Working_hours_for_marketing = 0;
  const Game_state before = game;
  Status status;
  const Streams streams = run_step(game, status);
  EXPECT_EQ(status, error("Working hours for marketing must be above 0"));
  EXPECT_EQ(streams.out, "");
  EXPECT_EQ(streams.err, "");
  EXPECT_EQ(game.Step, before.Step);
  EXPECT_EQ(game.Companies[0].Reports.size(), 0u);
}

}  // namespace
}  // namespace kavro
