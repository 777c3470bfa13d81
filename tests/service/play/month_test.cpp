// Tests of running and undoing a month: through the method table as the page does, and on a game
// of two companies, which the page cannot make.
#include <cstdio>

#include "service/play/undoable_game.h"
#include "simulation/game/generation.h"
#include "tests/service/service_fixture.h"

namespace kavro::service_testing {
namespace {

// Runs months, fails them and undoes them, checking that each leaves either a complete new month
// or the earlier state. The first tests go through the method table, where arguments and answers
// are JSON text and a company of -1 stands for the whole market. The later ones call run_month and
// undo_month directly on a game of two companies and compare it field by field with a copy taken
// beforehand. In both, a month needs every company's submission, and a completed month uses the
// submissions up.
class Month_test : public Service_test {
 protected:
  // Every figure the queries of a month send is valid JSON, also where averages divide by 0.
  void expect_month_travels(const std::string& month) {
    for (const char* method : {"Get_financial_report", "Get_sales_statistics", "Get_marketing_statistics",
                               "Get_product_statistics", "Get_production_report", "Get_past_decisions"}) {
      for (const char* company : {"0", "-1"}) {
        // Only the sales statistics are asked for the whole market here; the other methods are
        // asked for company 0 alone.
        if (std::string_view(company) == "-1" && std::string_view(method) != "Get_sales_statistics") continue;
        const std::string figures = ok(method, std::string("[") + company + "," + month + "]");
        EXPECT_TRUE(json::parse(figures).has_value()) << method << ": " << figures;
      }
    }
    for (const char* category : {"Assets", "Liabilities", "Income_statement"}) {
      const std::string lines = ok("Get_accounting_data", "[0," + month + ",\"" + category + "\"]");
      EXPECT_TRUE(json::parse(lines).has_value()) << category << ": " << lines;
    }
  }
};

// Standard output written while `run` runs.
template <class Run>
std::string stdout_of(Run run) {
  // Text still waiting in the stdio buffer from earlier would otherwise be flushed into the
  // capture and counted as written by `run`.
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  run();
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

// The two refusals have different causes: first there is no game, then there is one at step -1
// without a submission. Neither may print anything, and with no month run there is nothing to
// undo.
TEST_F(Month_test, NothingRunsOrIsWrittenWithoutAGameOrSubmission) {
  std::string error;
  EXPECT_EQ(stdout_of([&] { error = failure("Trigger_simulation", "[true]"); }), "");
  EXPECT_EQ(error, "game hasn't loaded yet");

  new_game();
  EXPECT_EQ(stdout_of([&] { error = failure("Trigger_simulation", "[true]"); }), "");
  EXPECT_EQ(error, "not all companies' decisions have been submitted");
  EXPECT_EQ(ok("Get_simulation_step"), "-1");
  EXPECT_EQ(failure("Revert_simulation"), "cannot go back to previous step");
}

TEST_F(Month_test, FirstMonthAddsOneReportAndClearsTheSubmission) {
  new_game();
  submit(sensible_decisions());
  std::string step;
  const std::string written = stdout_of([&] { step = ok("Trigger_simulation", "[true]"); });
  EXPECT_EQ(step, "0");
  // rfind with position 0 matches only at the start, so this checks a prefix. The trace puts no
  // line break between the loaded flag and the first company's heading.
  EXPECT_EQ(written.rfind("decisions_loaded: true--------------- Simulating company 0 -------------- \n", 0), 0u)
      << written;

  EXPECT_EQ(record<External_factors>("Get_External_Factors", "[0,0]").Month, 0);
  EXPECT_EQ(record<Financial_Report>("Get_financial_report", "[0,0]") == Financial_Report{}, false);
  EXPECT_EQ(failure("Get_financial_report", "[0,1]"), "this step hasn't been simulated yet");
  EXPECT_EQ(record<Decisionsold>("Get_past_decisions", "[0,0]"), sensible_decisions());
  EXPECT_EQ(failure("Get_past_decisions", "[0,1]"), "this step hasn't been simulated yet");

  // There is no month before the first, so the difference equals all units sold, and the only
  // company holds the whole market.
  const auto market = record<Sales_statistics>("Get_sales_statistics", "[-1,0]");
  EXPECT_EQ(market.Difference_to_previous_month, market.Products_sold);
  EXPECT_EQ(market.Market_share, 100);
  EXPECT_EQ(failure("Trigger_simulation", "[true]"), "not all companies' decisions have been submitted");
}

TEST_F(Month_test, SecondMonthComparesWithTheFirst) {
  new_game(3000);
  ASSERT_EQ(play_month(), "0");
  ASSERT_EQ(play_month(), "1");
  const auto first = record<Sales_statistics>("Get_sales_statistics", "[-1,0]");
  const auto second = record<Sales_statistics>("Get_sales_statistics", "[-1,1]");
  EXPECT_EQ(second.Difference_to_previous_month, second.Products_sold - first.Products_sold);
  const auto company_second = record<Sales_statistics>("Get_sales_statistics", "[0,1]");
  const auto company_first = record<Sales_statistics>("Get_sales_statistics", "[0,0]");
  EXPECT_EQ(company_second.Difference_to_previous_month, company_second.Products_sold - company_first.Products_sold);
}

TEST_F(Month_test, AFailedMonthLeavesTheGameAsItWasAndCannotBeUndone) {
  new_game();
  ASSERT_EQ(play_month(), "0");
  // The answers are kept as raw JSON text, so the later comparisons catch a change in any figure
  // they contain.
  const std::string report_before = ok("Get_accounting_data", "[0,0,\"Income_statement\"]");
  const std::string balance_before = ok("Get_bank_balance", "[0]");
  const std::string stock_before = ok("Get_current_stock", "[0]");

  // Within range, but the company holds one warehouse: the month fails in logistics.
  Decisionsold sell_too_many = sensible_decisions();
  sell_too_many.Purchase_of_warehouses = -2;
  submit(sell_too_many);
  EXPECT_EQ(failure("Trigger_simulation", "[true]"), "can't sell more warehouses than you have");

  EXPECT_EQ(ok("Get_simulation_step"), "0");
  EXPECT_EQ(record<External_factors>("Get_External_Factors", "[0,0]").Month, 0);
  EXPECT_EQ(failure("Get_financial_report", "[0,1]"), "this step hasn't been simulated yet");
  EXPECT_EQ(failure("Get_sales_statistics", "[-1,1]"), "this step hasn't been simulated yet");
  EXPECT_EQ(ok("Get_accounting_data", "[0,0,\"Income_statement\"]"), report_before);
  EXPECT_EQ(ok("Get_bank_balance", "[0]"), balance_before);
  EXPECT_EQ(ok("Get_current_stock", "[0]"), stock_before);
  // The undo of month 0 went with the failed month.
  EXPECT_EQ(failure("Revert_simulation"), "cannot go back to previous step");
  // The submission is still there: the same month fails again until it is mended.
  EXPECT_EQ(failure("Trigger_simulation", "[true]"), "can't sell more warehouses than you have");
  // A new submission replaces the failing one, and the month then runs as step 1, so the failure
  // used up no step.
  submit(sensible_decisions());
  EXPECT_EQ(ok("Trigger_simulation", "[true]"), "1");
}

// Undo reaches back one month only: a second revert is refused although month 0 is still there.
// Running the month again makes a revert possible again, as the last lines check.
TEST_F(Month_test, RevertUndoesOneMonthOnce) {
  new_game();
  ASSERT_EQ(play_month(), "0");
  const std::string first_month = ok("Get_financial_report", "[0,0]");
  const std::string balance_after_first = ok("Get_bank_balance", "[0]");
  ASSERT_EQ(play_month(), "1");

  EXPECT_EQ(ok("Revert_simulation"), "0");
  EXPECT_EQ(failure("Revert_simulation"), "cannot go back to previous step");
  EXPECT_EQ(failure("Get_financial_report", "[0,1]"), "this step hasn't been simulated yet");
  EXPECT_EQ(failure("Get_past_decisions", "[0,1]"), "this step hasn't been simulated yet");
  EXPECT_EQ(failure("Get_sales_statistics", "[-1,1]"), "this step hasn't been simulated yet");
  EXPECT_EQ(ok("Get_financial_report", "[0,0]"), first_month);
  EXPECT_EQ(ok("Get_bank_balance", "[0]"), balance_after_first);

  // The month's decisions are still submitted, so it runs again at once.
  EXPECT_EQ(ok("Trigger_simulation", "[true]"), "1");
  EXPECT_EQ(ok("Revert_simulation"), "0");
  EXPECT_EQ(ok("Trigger_simulation", "[true]"), "1");
}

// Step -1 means no month has been played, so the balance and the stock must be back at their
// starting values.
TEST_F(Month_test, RevertAfterTheFirstMonthGivesANewGame) {
  new_game();
  ASSERT_EQ(play_month(), "0");
  EXPECT_EQ(ok("Revert_simulation"), "-1");
  EXPECT_EQ(ok("Get_simulation_step"), "-1");
  EXPECT_EQ(ok("Get_bank_balance", "[0]"), "1000000");
  EXPECT_EQ(ok("Get_current_stock", "[0]"), "10000");
  EXPECT_EQ(failure("Get_sales_statistics", "[-1,0]"), "this step hasn't been simulated yet");
}

TEST_F(Month_test, AnEmptyPopulationCompletesWithValidFigures) {
  new_game(0);
  std::string step;
  const std::string written = stdout_of([&] { step = play_month(); });
  EXPECT_EQ(step, "0");
  // The average over no customers is NaN in the printed trace. JSON has no NaN, so the queries
  // checked next must still answer with valid figures.
  EXPECT_NE(written.find("\navr missing products: NaN\n"), std::string::npos) << written;
  expect_month_travels("0");
  EXPECT_EQ(record<Sales_statistics>("Get_sales_statistics", "[-1,0]").Products_sold, 0);
  EXPECT_EQ(record<Sales_statistics>("Get_sales_statistics", "[0,0]").Market_share, 0);
}

TEST_F(Month_test, AFreeProductCompletesWithValidFigures) {
  nlohmann::json config = nlohmann::json::parse(shipped_sim_config_with_population(2000));
  // The price is changed in the settings before the app loads them, because the new game takes its
  // company from there.
  config["Default_company"]["Offer"]["Price"] = 0;
  folder_.write_sim_config(config.dump());
  ASSERT_EQ(ok("Initial_app_load"), "null");
  ASSERT_EQ(ok("New_simulation"), "-1");
  EXPECT_EQ(play_month(), "0");
  expect_month_travels("0");
  EXPECT_EQ(record<Marketing_statistics>("Get_marketing_statistics", "[0,0]").Price, 0);
}

// A game of two companies, run as the service runs it.
class Two_companies : public ::testing::Test {
 protected:
  Two_companies() {
    random::set_seed(77);
    Sim_config config;
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(json::read_text(shipped_sim_config_with_population(2000), config));
    played = Undoable_game(New_game(2, "two", config).value());
    for (Decisionsold& decisions : game.Current_decisions) decisions = sensible_decisions();
  }

  // Every field of two games is the same.
  static void expect_same_game(const Game_state& a, const Game_state& b) {
    // Comparing field by field lets a failure name the field that differs; a field added to the
    // game state is covered only once it is listed here.
    EXPECT_EQ(a.Step, b.Step);
    EXPECT_EQ(a.Step_simulated, b.Step_simulated);
    EXPECT_EQ(a.Game_name, b.Game_name);
    EXPECT_TRUE(a.Population == b.Population);
    EXPECT_EQ(a.Companies, b.Companies);
    EXPECT_EQ(a.Current_decisions, b.Current_decisions);
    EXPECT_EQ(a.Decisions_submitted, b.Decisions_submitted);
    EXPECT_EQ(a.Market_sales_statistics, b.Market_sales_statistics);
    EXPECT_EQ(a.External_factors, b.External_factors);
  }

  Undoable_game played;
  // Bound to the game inside `played`, so it must be declared after it. The constructor assigns a
  // new game to `played`, and the tests rely on this reference seeing that game.
  Game_state& game = played.game();
};

// The flag is printed for the first company, and the run stops at the second, which has not
// submitted. No company heading follows, and the game stays equal to its copy.
TEST_F(Two_companies, OneSubmissionOfTwoWritesOneTextAndRunsNothing) {
  game.Decisions_submitted[0] = true;
  const Game_state before = game;
  std::expected<std::int64_t, std::string> result;
  EXPECT_EQ(stdout_of([&] { result = played.run_month(); }), "decisions_loaded: true");
  EXPECT_EQ(result, std::unexpected(std::string("not all companies' decisions have been submitted")));
  expect_same_game(game, before);
}

TEST_F(Two_companies, AMonthFailingInTheMarketRestoresEveryField) {
  game.Decisions_submitted[0] = game.Decisions_submitted[1] = true;
  ASSERT_EQ(played.run_month(), 0);
  // The month just run cleared both flags, so they are set again; otherwise the next run would
  // stop at the submission check and never reach the market.
  game.Decisions_submitted[0] = game.Decisions_submitted[1] = true;
  // Both companies run their month before the market refuses it.
  game.External_factors.Economic_situation_index = 0;
  // Copied after the index is set to 0, so the restored game is expected to keep that value and
  // both submissions.
  const Game_state before = game;
  const auto result = played.run_month();
  ASSERT_FALSE(result);
  expect_same_game(game, before);
  // Month 0 had succeeded and could have been undone, but the failed month after it takes that
  // undo away.
  EXPECT_EQ(played.undo_month(), std::unexpected(std::string("cannot go back to previous step")));
}

TEST_F(Two_companies, RevertRestoresEveryField) {
  game.Decisions_submitted[0] = game.Decisions_submitted[1] = true;
  ASSERT_EQ(played.run_month(), 0);
  game.Decisions_submitted[0] = game.Decisions_submitted[1] = true;
  // The copy holds both submissions as set, so undoing must bring the flags back as well as the
  // figures.
  const Game_state before = game;
  ASSERT_EQ(played.run_month(), 1);
  // Shows that the month really changed the population; without this, the comparison after the
  // undo could pass with nothing restored.
  EXPECT_FALSE(game.Population == before.Population);  // the customers bought and wore out units
  ASSERT_EQ(played.undo_month(), 0);
  expect_same_game(game, before);
  EXPECT_EQ(game.Companies[0].Reports.size(), 1u);
  EXPECT_EQ(game.Market_sales_statistics.size(), 1u);
}

}  // namespace
}  // namespace kavro::service_testing
