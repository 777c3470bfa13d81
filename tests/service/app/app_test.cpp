// Tests of the game service's queries, submissions, new game and configuration loading, called
// through the method table as the page calls them.
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "tests/service/service_fixture.h"

namespace kavro::service_testing {
namespace {

// Every query that addresses a company's month through the common check, with "<c>" and "<s>"
// standing for the company and the step.
const std::vector<std::pair<std::string, std::string>> report_queries = {
    {"Get_accounting_data", "[<c>,<s>,\"Income_statement\"]"},
    {"Get_financial_report", "[<c>,<s>]"},
    {"Get_sales_statistics", "[<c>,<s>]"},
    {"Get_marketing_statistics", "[<c>,<s>]"},
    {"Get_product_statistics", "[<c>,<s>]"},
    {"Get_personelle_report", "[<c>,<s>,\"General\"]"},
    {"Get_production_report", "[<c>,<s>]"},
    {"Get_past_decisions", "[<c>,<s>]"},
};

std::string arguments_for(std::string pattern, std::int64_t company, std::int64_t step) {
  // Replaces the first "<c>" and then the first "<s>": "[<c>,<s>]" with company 1 and step -1
  // becomes "[1,-1]". Both marks must be in the pattern, because replace throws when find has
  // returned npos.
  pattern.replace(pattern.find("<c>"), 3, std::to_string(company));
  pattern.replace(pattern.find("<s>"), 3, std::to_string(step));
  return pattern;
}

using App_test = Service_test;

TEST_F(App_test, PublishesEveryMethodInDefinitionOrder) {
  // The whole list is compared, order included, so adding, removing or moving a method in the
  // table means changing this list at the same position.
  EXPECT_EQ(table_.names(), (std::vector<std::string>{"Greet",
                                                      "Get_simulation_step",
                                                      "Get_Decisions",
                                                      "Get_External_Factors",
                                                      "Get_bank_balance",
                                                      "Get_current_stock",
                                                      "Get_accounting_data",
                                                      "Get_financial_report",
                                                      "Get_sales_statistics",
                                                      "Get_marketing_statistics",
                                                      "Get_product_statistics",
                                                      "Get_personelle_report",
                                                      "Get_production_report",
                                                      "Get_past_decisions",
                                                      "Submit_decisions",
                                                      "Trigger_simulation",
                                                      "Revert_simulation",
                                                      "New_simulation",
                                                      "Initial_app_load",
                                                      "Get_working_decisions",
                                                      "Get_company_state",
                                                      "Get_history",
                                                      "Forecast_month",
                                                      "Get_messages",
                                                      "Start_game",
                                                      "Get_game_setup",
                                                      "Get_rivals",
                                                      "Get_league_table",
                                                      "Get_market_share_history",
                                                      "Get_game_result",
                                                      "Save_game",
                                                      "Load_game",
                                                      "List_saves",
                                                      "Delete_save",
                                                      "Get_autosave_problem",
                                                      "Get_settings",
                                                      "Set_settings",
                                                      "Open_saves_folder"}));
  EXPECT_EQ(ok("Greet", "[\"Ada\"]"), "\"Hello Ada, It's show time!\"");
}

TEST_F(App_test, BeforeAnyGameOnlyTheGameFreeMethodsWork) {
  // -1 stands for no month simulated yet; a new game that has not run a month gives the same
  // answer.
  EXPECT_EQ(ok("Get_simulation_step"), "-1");
  for (const char* method : {"Get_bank_balance", "Get_current_stock"}) {
    // Company 0 is the one a new game would have, so the error comes from the missing game and not
    // from the company number.
    EXPECT_EQ(failure(method, "[0]"), "game hasn't loaded yet") << method;
  }
  for (const auto& [method, pattern] : report_queries) {
    EXPECT_EQ(failure(method, arguments_for(pattern, 0, 0)), "game hasn't loaded yet") << method;
  }
  // Company -1 asks for the whole market's figures, and this form needs a game as well.
  EXPECT_EQ(failure("Get_sales_statistics", "[-1,0]"), "game hasn't loaded yet");
  // The empty record is not what is refused here; the missing game is.
  EXPECT_EQ(failure("Submit_decisions", "[0,{}]"), "game hasn't loaded yet");
  EXPECT_EQ(failure("Trigger_simulation", "[true]"), "game hasn't loaded yet");
  EXPECT_EQ(failure("Revert_simulation"), "game hasn't loaded yet");
  // The category is checked before anything else, even without a game.
  EXPECT_EQ(failure("Get_accounting_data", "[0,0,\"Cash\"]"), "given data-category invalid");

  const std::string factors = ok("Get_External_Factors", "[0,0]");
  // Without a game the answer is a default record, not an error.
  EXPECT_EQ(factors, json::write(External_factors{}));
  // A list in a default record is written as null, not as []. The line above uses the same writer
  // on both sides and would not notice a change, so the text is checked literally.
  EXPECT_NE(factors.find("\"Assigned_workers_ids\":null"), std::string::npos);
}

TEST_F(App_test, DecisionsAreAllZeroWhateverTheArguments) {
  const std::string expected = json::write(Decisions{});
  // The empty object is checked as text, because the later comparisons use the same writer on both
  // sides.
  EXPECT_NE(expected.find("\"Finances\":{}"), std::string::npos);
  // Neither company 5 nor month 9 exists, and there is no game either; the arguments have no
  // influence on the answer. The negative ones below show the same with a game.
  EXPECT_EQ(ok("Get_Decisions", "[5,9]"), expected);
  new_game();
  EXPECT_EQ(ok("Get_Decisions", "[0,0]"), expected);
  EXPECT_EQ(ok("Get_Decisions", "[-3,-3]"), expected);
}

TEST_F(App_test, NewGameChecksCompanyThenStepInOrder) {
  new_game();
  EXPECT_EQ(ok("Get_simulation_step"), "-1");
  EXPECT_EQ(ok("Get_bank_balance", "[0]"), "1000000");
  EXPECT_EQ(ok("Get_current_stock", "[0]"), "10000");
  // The game has one company, number 0, so 1 is just past the end and -1 just before the start.
  for (const char* method : {"Get_bank_balance", "Get_current_stock"}) {
    EXPECT_EQ(failure(method, "[1]"), "invalid company") << method;
    EXPECT_EQ(failure(method, "[-1]"), "invalid company") << method;
  }
  for (const auto& [method, pattern] : report_queries) {
    SCOPED_TRACE(method);
    // Company 0 is valid here, so the step decides: 0 is not simulated yet, while a negative step
    // has an error of its own.
    EXPECT_EQ(failure(method, arguments_for(pattern, 0, 0)), "this step hasn't been simulated yet");
    EXPECT_EQ(failure(method, arguments_for(pattern, 0, -1)), "step cannot be less than 0");
    EXPECT_EQ(failure(method, arguments_for(pattern, 1, 0)), "invalid company");
    // Both arguments are wrong, and the company's error is the one reported. This is what fixes
    // the order of the two checks.
    EXPECT_EQ(failure(method, arguments_for(pattern, 1, -1)), "invalid company");
    // For sales statistics -1 means the whole market and is not an invalid company, so that query
    // is left out here and tested separately below.
    if (method != "Get_sales_statistics") {
      EXPECT_EQ(failure(method, arguments_for(pattern, -1, 0)), "invalid company");
    }
  }
  // The market's figures: the same checks without the company.
  EXPECT_EQ(failure("Get_sales_statistics", "[-1,0]"), "this step hasn't been simulated yet");
  EXPECT_EQ(failure("Get_sales_statistics", "[-1,-1]"), "step cannot be less than 0");
  // -1 is the only negative number with a meaning; -2 is refused like other unknown companies.
  EXPECT_EQ(failure("Get_sales_statistics", "[-2,0]"), "invalid company");
  // The step is checked before the employee type.
  EXPECT_EQ(failure("Get_personelle_report", "[0,0,\"general\"]"), "this step hasn't been simulated yet");
}

TEST_F(App_test, QueriesServeTheMonthsSections) {
  new_game();
  // The result is the number of the month just simulated, counted from 0. The queries below
  // therefore use step 0, and step 1 does not exist yet.
  ASSERT_EQ(play_month(), "0");

  // Names are matched with their case. This error can appear only now, since the step is checked
  // first and would have failed before the month was run.
  EXPECT_EQ(failure("Get_personelle_report", "[0,0,\"general\"]"), "invalid employee type");
  // Each type names its own group: all employees, then the two groups.
  const auto staff = [&](const char* type) {
    return record<Personelle_sub_report>("Get_personelle_report", std::string("[0,0,\"") + type + "\"]");
  };
  // A group with nobody in it would make the sum below say less, so production must have staff.
  EXPECT_GT(staff("Production").Number_of_employees, 0);
  EXPECT_EQ(staff("General").Number_of_employees,
            staff("Production").Number_of_employees + staff("Marketing").Number_of_employees);
  EXPECT_EQ(failure("Get_accounting_data", "[0,0,\"income_statement\"]"), "given data-category invalid");

  const auto log = record<List<FinanceReportEntry>>("Get_accounting_data", "[0,0,\"Income_statement\"]");
  // Stops the test on an empty list, where back() would be undefined.
  ASSERT_FALSE(log.empty());
  // Booking order: the company's month first, then the market's sales line and the books.
  EXPECT_EQ(log.back().Name, "Taxes");
  // Finds the first line of the sales group; its position is then compared with that of the
  // storage costs line.
  const auto sales = std::find_if(
      log.begin(), log.end(), [](const auto& line) { return line.Group == group_value(Finance_entry_group::sales); });
  ASSERT_NE(sales, log.end());
  const auto storage =
      std::find_if(log.begin(), log.end(), [](const auto& line) { return line.Name == "Internal storage costs"; });
  // Iterators into the same list compare by position, so this says that the sales line was booked
  // before the storage costs.
  EXPECT_LT(sales, storage);

  const auto liabilities = record<List<FinanceReportEntry>>("Get_accounting_data", "[0,0,\"Liabilities\"]");
  ASSERT_FALSE(liabilities.empty());
  EXPECT_EQ(liabilities.back().Name, "Private equity");
  const auto assets = record<List<FinanceReportEntry>>("Get_accounting_data", "[0,0,\"Assets\"]");
  EXPECT_FALSE(assets.empty());

  const auto market = record<Sales_statistics>("Get_sales_statistics", "[-1,0]");
  // The market as a whole has a share of 100 percent, whether or not anything was sold.
  EXPECT_EQ(market.Market_share, 100);
  const auto company = record<Sales_statistics>("Get_sales_statistics", "[0,0]");
  // With a single company in the game, its sales are the whole market's sales.
  EXPECT_EQ(company.Products_sold, market.Products_sold);
  // A company's share depends on sales: 100 if the market sold anything, and 0 if it sold nothing.
  EXPECT_EQ(company.Market_share, market.Products_sold > 0 ? 100 : 0);
  EXPECT_EQ(failure("Get_sales_statistics", "[-1,1]"), "this step hasn't been simulated yet");
  EXPECT_EQ(failure("Get_sales_statistics", "[-1,-1]"), "step cannot be less than 0");
  EXPECT_EQ(failure("Get_sales_statistics", "[-2,0]"), "invalid company");

  const auto production = record<Production_report>("Get_production_report", "[0,0]");
  EXPECT_GT(production.Products_produced, 0);
  // Two queries serve the same section: the product statistics must equal the Product part of the
  // marketing statistics.
  EXPECT_EQ(record<Product_statistics>("Get_product_statistics", "[0,0]"),
            record<Marketing_statistics>("Get_marketing_statistics", "[0,0]").Product);
}

TEST_F(App_test, TheLastSubmissionCounts) {
  new_game();
  Decisionsold first = sensible_decisions();
  // The two submissions differ in this one value, so 1000 or 2000 in the results tells which of
  // them was used.
  first.Marketing = 1000;
  Decisionsold second = sensible_decisions();
  second.Marketing = 2000;
  submit(first);
  submit(second);
  ASSERT_EQ(ok("Trigger_simulation", "[false]"), "0");
  // The past decisions must be the second record as a whole. The next line shows that the
  // simulation used it too: the 2000 for marketing appear as promotion.
  EXPECT_EQ(record<Decisionsold>("Get_past_decisions", "[0,0]"), second);
  EXPECT_EQ(record<Marketing_statistics>("Get_marketing_statistics", "[0,0]").Promotion, 2000);
}

TEST_F(App_test, BadSubmissionsChangeNothing) {
  new_game();
  EXPECT_EQ(failure("Submit_decisions", "[1,{}]"), "invalid company");
  EXPECT_EQ(failure("Submit_decisions", "[-1,{}]"), "invalid company");
  // A value of the wrong kind is refused before the service sees the record.
  const Call_result wrong_kind =
      call("Submit_decisions", "[0,{\"Marketing\":\"lots\",\"Working_hours_for_production\":8}]");
  ASSERT_FALSE(wrong_kind);
  EXPECT_EQ(wrong_kind.error().kind, Call_error_kind::bad_arguments);
  // The refusal to run the month shows that none of the three attempts was recorded as company 0's
  // decisions, not even the valid field of the last one.
  EXPECT_EQ(failure("Trigger_simulation", "[true]"), "not all companies' decisions have been submitted");
}

TEST_F(App_test, NewGameReplacesTheOldOneAndItsUndo) {
  new_game();
  // Two months are played so that the old game has something to undo; without them the refusal
  // further down would prove nothing about the new game.
  ASSERT_EQ(play_month(), "0");
  ASSERT_EQ(play_month(), "1");
  EXPECT_EQ(ok("New_simulation"), "-1");
  EXPECT_EQ(ok("Get_simulation_step"), "-1");
  // Month 0 existed in the old game, so this error shows that its reports went with it.
  EXPECT_EQ(failure("Get_financial_report", "[0,0]"), "this step hasn't been simulated yet");
  EXPECT_EQ(failure("Get_sales_statistics", "[-1,0]"), "this step hasn't been simulated yet");
  EXPECT_EQ(ok("Get_bank_balance", "[0]"), "1000000");
  // The old game's last month cannot be brought back into the new game.
  EXPECT_EQ(failure("Revert_simulation"), "cannot go back to previous step");
  // The old game's submissions do not count for the new one either.
  EXPECT_EQ(failure("Trigger_simulation", "[true]"), "not all companies' decisions have been submitted");
}

TEST_F(App_test, LoadingAMissingFileNamesItsFullPath) {
  // Nothing has written a configuration into the test's folder yet, so the file is missing.
  EXPECT_EQ(failure("Initial_app_load"),
            "error loading sim_config.json at '" + folder_.path() + "config/sim_config.json'");
  // A folder in place of the file can sometimes be opened but not read as a file; it has to give
  // the same error as a missing one.
  std::filesystem::create_directory(folder_.path() + "config/sim_config.json");
  EXPECT_EQ(failure("Initial_app_load"),
            "error loading sim_config.json at '" + folder_.path() + "config/sim_config.json'");
}

TEST_F(App_test, LoadingKeepsWhatTheFileLeavesOut) {
  folder_.write_sim_config(shipped_sim_config_with_population(300));
  ASSERT_EQ(ok("Initial_app_load"), "null");

  folder_.write_sim_config("{");
  // The text is a single byte long and ends where more is expected, hence the error at byte 1.
  EXPECT_EQ(failure("Initial_app_load"), "error in sim_config.json: not valid JSON at byte 1");
  // The failed load left the earlier configuration in use, so a new game can still be made and has
  // its old starting balance.
  ASSERT_EQ(ok("New_simulation"), "-1");
  EXPECT_EQ(ok("Get_bank_balance", "[0]"), "1000000");

  // Keys the file leaves out keep the earlier values.
  folder_.write_sim_config(R"({"Default_company": {"Items_in_storage": 42}})");
  ASSERT_EQ(ok("Initial_app_load"), "null");
  ASSERT_EQ(ok("New_simulation"), "-1");
  // The stock of 42 comes from the latest file. The balance, in the same Default_company record
  // but not named there, keeps its earlier value, so records are merged field by field.
  EXPECT_EQ(ok("Get_current_stock", "[0]"), "42");
  EXPECT_EQ(ok("Get_bank_balance", "[0]"), "1000000");

  // A value of the wrong kind: the error, and nothing of the file applied.
  folder_.write_sim_config(R"({"Population_size": "many", "Default_company": {"Balance": 777}})");
  // The faulty key stands before a sound one. The new game below has neither the balance of 777
  // nor a stock other than 42, so the last good load is still in force.
  EXPECT_EQ(failure("Initial_app_load"), "error in sim_config.json: Population_size has a value of the wrong kind");
  ASSERT_EQ(ok("New_simulation"), "-1");
  EXPECT_EQ(ok("Get_bank_balance", "[0]"), "1000000");
  EXPECT_EQ(ok("Get_current_stock", "[0]"), "42");
}

// Calls from several threads never see a month half done: every method holds the service's lock.
// Each poller calls one method only, so a method without the lock would run during the month.
TEST_F(App_test, QueriesNeverSeeAMonthHalfDone) {
  new_game(20000);
  // Submitted before the threads start, so the one change they can observe is the month itself.
  submit(sensible_decisions());
  std::atomic<bool> done = false;
  // Filled by the report poller alone and read after it has been joined, so it needs no lock.
  std::vector<std::string> reports_seen;
  std::thread report_poller([&] {
    while (!done) {
      // Until the month is complete the query fails and nothing is stored; just the successful
      // reports are kept for the comparison at the end.
      if (const Call_result report = call("Get_financial_report", "[0,0]")) reports_seen.push_back(*report);
    }
  });
  std::thread step_poller([&] {
    while (!done) {
      const std::string step = ok("Get_simulation_step");
      // A step is seen either before the month or after it; there is no value in between.
      EXPECT_TRUE(step == "-1" || step == "0") << step;
    }
  });
  // An ASSERT must not be used here: returning while the two threads are still joinable would end
  // the program through std::terminate.
  EXPECT_EQ(ok("Trigger_simulation", "[true]"), "0");
  // Must come before the joins, since both loops run until this flag is set.
  done = true;
  report_poller.join();
  step_poller.join();
  const std::string final_report = ok("Get_financial_report", "[0,0]");
  // A report taken in the middle of the month would differ from the finished one in some figure,
  // so each stored text must equal it exactly.
  for (const std::string& report : reports_seen) EXPECT_EQ(report, final_report);
}

}  // namespace
}  // namespace kavro::service_testing
