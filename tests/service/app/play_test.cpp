// Tests of the queries the page plays by (working decisions, company state, history, forecast,
// messages) through the method table: their errors, their figures, and that they never change
// the game.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "service/play/messages.h"
#include "tests/service/service_fixture.h"

namespace kavro::service_testing {
namespace {

// The queries that take the company as their one argument, so that the tests can loop over them
// with "[0]". Forecast_month also needs decisions and is called separately.
constexpr const char* play_queries[] = {"Get_working_decisions", "Get_company_state", "Get_history", "Get_messages"};

// Adds to the service fixture what these tests share: running a month, taking a picture of the
// whole game to compare before and after, and placing a default decisions file in the data folder.
// The helpers go through the method table as the page does, and work on the fixture's one game.
class Play_test : public Service_test {
 protected:
  // The arguments of a forecast for company 0.
  static std::string forecast_arguments(const Decisionsold& decisions, std::int64_t company = 0) {
    // Builds the array "[0,{...}]", with the company first and the decisions after it. Tests pass
    // another company only to see it refused.
    std::string arguments = "[";
    arguments += std::to_string(company);
    arguments += ',';
    arguments += json::write(decisions);
    arguments += ']';
    return arguments;
  }
  // Running a month uses up the submission, so it is made anew for each month. A failed ASSERT in
  // here leaves only this helper; the test that called it goes on.
  void submit_and_run(const Decisionsold& decisions) {
    submit(decisions);
    ASSERT_TRUE(call("Trigger_simulation", "[true]").has_value());
  }
  // Every figure the page can read of the game, as JSON texts: a change anywhere shows here.
  std::vector<std::string> everything_readable() {
    std::vector<std::string> figures{ok("Get_simulation_step"), ok("Get_bank_balance", "[0]"),
                                     ok("Get_current_stock", "[0]"), ok("Get_External_Factors", "[0,0]")};
    for (const char* query : play_queries) figures.push_back(ok(query, "[0]"));
    // Before the first month the step is -1 and the loop below doesn't run, so the picture then
    // holds only the queries that need no month.
    const auto step = std::stoll(ok("Get_simulation_step"));
    for (std::int64_t m = 0; m <= step; ++m) {
      // The array is left open on purpose: some calls close it at once, others add a category
      // first.
      const std::string month = "[0," + std::to_string(m);
      for (const char* method : {"Get_financial_report", "Get_sales_statistics", "Get_production_report",
                                 "Get_past_decisions", "Get_product_statistics"}) {
        figures.push_back(ok(method, month + "]"));
      }
      figures.push_back(ok("Get_personelle_report", month + ",\"General\"]"));
      figures.push_back(ok("Get_accounting_data", month + ",\"Income_statement\"]"));
      figures.push_back(ok("Get_accounting_data", month + ",\"Liabilities\"]"));
    }
    return figures;
  }
  void write_default_decisions(std::string_view text) {
    std::filesystem::create_directories(folder_.path() + "defaults");
    // Binary mode keeps the bytes as given, on which the byte position in a syntax error depends.
    // The stream closes at the end of the statement, so the text is in the file before the next
    // call reads it.
    std::ofstream(folder_.path() + "defaults/decisions.json", std::ios::binary) << text;
  }
};

// The game is checked before the company: company 0 gets the error about the missing game at
// first, and only once a game exists are other companies called invalid. This game has just
// company 0, so 1 is the first number past the end.
TEST_F(Play_test, EveryQueryChecksTheGameAndTheCompany) {
  const std::string forecast = forecast_arguments(sensible_decisions());
  for (const char* query : play_queries) EXPECT_EQ(failure(query, "[0]"), "game hasn't loaded yet") << query;
  EXPECT_EQ(failure("Forecast_month", forecast), "game hasn't loaded yet");

  new_game();
  for (const char* company : {"1", "-1"}) {
    for (const char* query : play_queries) {
      EXPECT_EQ(failure(query, std::string("[") + company + "]"), "invalid company") << query << company;
    }
  }
  EXPECT_EQ(failure("Forecast_month", forecast_arguments(sensible_decisions(), 1)), "invalid company");
  // A string where the record of decisions belongs is refused as a bad argument.
  EXPECT_EQ(call("Forecast_month", "[0,\"decisions\"]").error().kind, Call_error_kind::bad_arguments);
}

TEST_F(Play_test, QueriesAndForecastsLeaveTheGameItsSnapshotAndUndoAsTheyWere) {
  new_game();
  // Before any month, after one month, and with a month that can be undone.
  for (int months = 0; months < 3; ++months) {
    if (months > 0) submit_and_run(sensible_decisions());
    const std::vector<std::string> before = everything_readable();
    // Marketing of five million against an opening balance of one million, and new staff: if the
    // forecast worked on the real game, the balance and the head count would give it away.
    Decisionsold expensive = sensible_decisions();
    expensive.Marketing = 5e6f;
    expensive.New_hires_in_production = 7;
    // A forecast that is refused must leave the game alone just as one that succeeds.
    Decisionsold failing = sensible_decisions();
    failing.Working_hours_for_production = 0;
    ok("Forecast_month", forecast_arguments(expensive));
    EXPECT_EQ(failure("Forecast_month", forecast_arguments(failing)), "Working hours for production must be above 0");
    // The answers are dropped; the queries are called only to see whether reading changes
    // anything.
    for (const char* query : play_queries) ok(query, "[0]");
    EXPECT_EQ(everything_readable(), before) << "after " << months << " months";
    // A forecast submits nothing.
    EXPECT_EQ(failure("Trigger_simulation", "[true]"), "not all companies' decisions have been submitted");
  }
  // The snapshot still holds the month before the last: undo brings exactly it back.
  submit_and_run(sensible_decisions());
  // The loop ended at step 1 and the month just run was step 2, so the undo answers 1. The picture
  // to compare with is taken after an undo as well, because an undo also brings back the decisions
  // of the month it removes.
  ASSERT_EQ(ok("Revert_simulation"), "1");
  const std::vector<std::string> before_last_month = everything_readable();
  submit_and_run(sensible_decisions());
  // Made between the month and its undo, where a forecast that saved its own snapshot would
  // overwrite the one the undo needs.
  ok("Forecast_month", forecast_arguments(sensible_decisions()));
  EXPECT_EQ(ok("Revert_simulation"), "1");
  EXPECT_EQ(everything_readable(), before_last_month);
}

TEST_F(Play_test, WorkingDecisionsStartFromTheDefaultsThenCarryTheStandingSettings) {
  new_game();
  Decisionsold shipped;
  {
    // Read from the source tree and not through the service, so that the expected values don't
    // come from the code under test.
    std::ifstream in(KAVRO_SOURCE_DIR "/simulation/defaults/decisions.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(json::read_text(text.str(), shipped));
  }
  // The shipped file leaves the price at 0, and the service puts the price of the company's offer,
  // 100, in its place. The expected decisions are therefore the shipped ones with that one field
  // changed.
  EXPECT_EQ(shipped.Selling_price, 0);
  Decisionsold first = shipped;
  first.Selling_price = 100;  // the offer's price
  EXPECT_EQ(record<Decisionsold>("Get_working_decisions", "[0]"), first);
  // Hours of 0 would be refused, so the shipped file must set them for the defaults to be playable
  // as they are.
  EXPECT_EQ(shipped.Working_hours_for_production, 8);
  EXPECT_EQ(shipped.Base_pay_for_production,
            record<External_factors>("Get_External_Factors", "[0,0]").Production_minimum_wage);

  // The default decisions run a month.
  submit_and_run(first);
  EXPECT_EQ(ok("Get_simulation_step"), "0");

  // Mixes settings that go on from month to month, such as the price and the severance, with
  // orders meant for one month, such as hires, purchases, loans and raises. Each order gets a
  // value other than 0, so that one carried over by mistake would show.
  Decisionsold month = sensible_decisions();
  month.Selling_price = 120;
  month.Severance_for_production_personelle = 5000;
  month.New_hires_in_production = 3;
  month.New_hires_in_marketing = -1;
  month.Purchase_of_machines = 1;
  month.Selling_of_machines = 1;
  month.Purchase_of_warehouses = 1;
  month.Increase_of_loans = 1000;
  month.Raise_for_production_personelle = 0.1f;
  month.Raise_for_marketing_personelle = 0.1f;
  submit(month);
  // Submitted and not yet run: the submission is the working copy.
  EXPECT_EQ(record<Decisionsold>("Get_working_decisions", "[0]"), month);
  ASSERT_EQ(ok("Trigger_simulation", "[true]"), "1");

  // What the next month starts from: the orders are back at 0, while the price of 120 and the
  // severance of 5000 stay. Otherwise submitting the working copy unchanged would hire three more
  // people and borrow another 1000.
  Decisionsold standing = month;
  standing.New_hires_in_production = 0;
  standing.New_hires_in_marketing = 0;
  standing.Purchase_of_machines = 0;
  standing.Selling_of_machines = 0;
  standing.Purchase_of_warehouses = 0;
  standing.Increase_of_loans = 0;
  standing.Raise_for_production_personelle = 0;
  standing.Raise_for_marketing_personelle = 0;
  EXPECT_EQ(record<Decisionsold>("Get_working_decisions", "[0]"), standing);

  // Undone, the month's own decisions come back whole, ready to run again.
  ASSERT_EQ(ok("Revert_simulation"), "0");
  EXPECT_EQ(record<Decisionsold>("Get_working_decisions", "[0]"), month);
}

TEST_F(Play_test, TheDataFoldersDefaultDecisionsCountAndABadFileIsNamed) {
  new_game();
  // Written after the game was made, and still counts: the file is read when the query needs it.
  // Its price of 90 is kept, since the offer's price steps in only for a price of 0.
  write_default_decisions("{\"Marketing\": 1234, \"Selling_price\": 90, \"Working_hours_for_production\": 7}");
  const auto decisions = record<Decisionsold>("Get_working_decisions", "[0]");
  EXPECT_EQ(decisions.Marketing, 1234);
  EXPECT_EQ(decisions.Selling_price, 90);
  EXPECT_EQ(decisions.Working_hours_for_production, 7);
  EXPECT_EQ(decisions.Working_hours_for_marketing, 0);  // missing keys are 0

  // The text breaks off after 14 bytes, numbered 0 to 13, so the error is reported at byte 14,
  // just past the end.
  write_default_decisions("{\"Marketing\": ");
  EXPECT_EQ(failure("Get_working_decisions", "[0]"), "error in decisions.json: not valid JSON at byte 14");
  // The defaults are read only for a company without decisions of its own, and this game has no
  // other company.
  ok("Forecast_month", forecast_arguments(sensible_decisions()));
}

TEST_F(Play_test, AFolderInPlaceOfTheDefaultDecisionsIsNamedWithItsPath) {
  new_game();
  // Makes a folder with the name of the file. The path exists but can't be read as a file, which
  // is reported as a loading error with its path and not as bad JSON.
  std::filesystem::create_directories(folder_.path() + "defaults/decisions.json");
  EXPECT_EQ(failure("Get_working_decisions", "[0]"),
            "error loading decisions.json at '" + folder_.path() + "defaults/decisions.json'");
}

TEST_F(Play_test, CompanyStateShowsTheCompanyAsItStands) {
  new_game();
  auto state = record<Company_state>("Get_company_state", "[0]");
  EXPECT_EQ(state.Step, -1);
  EXPECT_EQ(state.Balance, 1000000);
  EXPECT_EQ(state.Items_in_storage, 10000);
  EXPECT_EQ(state.Price, 100);
  ASSERT_EQ(state.Machines.size(), 5u);
  EXPECT_EQ(state.Machines[0].Value, 90000);
  // Five machines at 15000 each, the capacity of the machine on offer.
  EXPECT_EQ(state.Production_capacity, 75000);
  EXPECT_EQ(state.Workers_required, 25);
  EXPECT_EQ(state.Storage_capacity, 20000);
  EXPECT_EQ(state.Machine_on_offer.Production_capacity, 15000);
  EXPECT_GT(state.Machine_on_offer.Value, 0);
  EXPECT_EQ(state.Production_staff.Head_count, 25);
  EXPECT_EQ(state.Production_staff.Avg_working_hours, 8);
  EXPECT_EQ(state.Production_staff.Minimum_wage, 60000);
  EXPECT_EQ(state.Bank_loan, 0);
  EXPECT_TRUE(state.Loans.empty());
  // Looks at the raw text too, since a parsed record may not tell an empty list from a missing
  // one. The page must get a list even without loans.
  EXPECT_NE(ok("Get_company_state", "[0]").find("\"Loans\":[]"), std::string::npos);

  Decisionsold decisions = sensible_decisions();
  decisions.Increase_of_loans = 100000;
  decisions.Purchase_of_machines = 1;
  decisions.New_hires_in_production = 5;
  decisions.Working_hours_for_production = 9;
  submit_and_run(decisions);
  state = record<Company_state>("Get_company_state", "[0]");
  EXPECT_EQ(state.Step, 0);
  // Compares the JSON texts, so the two answers must agree to the last digit written.
  EXPECT_EQ(ok("Get_bank_balance", "[0]"), json::write(state.Balance));
  EXPECT_EQ(ok("Get_current_stock", "[0]"), json::write(state.Items_in_storage));
  EXPECT_EQ(state.Machines.size(), 6u);
  // The machine bought this month counts at once: six at 15000 make 90000.
  EXPECT_EQ(state.Production_capacity, 90000);
  EXPECT_EQ(state.Production_staff.Avg_working_hours, 9);
  // Compared with the report and not with 25 plus 5 hires, because turnover can take some staff
  // during the month. The cast is there because the report holds its counts as float.
  EXPECT_EQ(static_cast<float>(state.Production_staff.Head_count),
            record<Personelle_sub_report>("Get_personelle_report", "[0,0,\"Production\"]").Number_of_employees);
  // The loan and, with this small market's sales, a bridge loan for the month's deficit.
  EXPECT_EQ(state.Bank_loan, 100000);
  ASSERT_EQ(state.Loans.size(), 2u) << json::write(state.Loans);
  EXPECT_EQ(state.Loans[0].Name, "Bank loan");
  EXPECT_EQ(state.Loans[1].Name, "Bridge loan");
  // The same amount is reached in three ways, through the state's own field, the list of loans and
  // the month's financial report, and all must agree.
  EXPECT_EQ(state.Bridge_loan, state.Loans[1].Value);
  EXPECT_EQ(state.Bridge_loan, record<Financial_Report>("Get_financial_report", "[0,0]").New_bridge_loan);
}

TEST_F(Play_test, HistoryHoldsEveryMonthsSeriesMatchingTheReports) {
  new_game(3000);
  // Before the first month the series are there but empty; the first 12 characters show the empty
  // Step list followed by the next key.
  EXPECT_EQ(ok("Get_history", "[0]").substr(0, 12), "{\"Step\":[],\"");
  Decisionsold decisions = sensible_decisions();
  decisions.Quality_development_investment = 1000;
  for (int m = 0; m < 3; ++m) submit_and_run(decisions);

  const auto history = record<Company_history>("Get_history", "[0]");
  const auto expect_three = [&](const auto& field) { EXPECT_EQ((history.*(field.member)).size(), 3u) << field.name; };
  // Walks over the fields the record itself lists, so a series added to them later is checked for
  // its length without a change here. One entry per month is what lets the loop below use the
  // month as index into each series.
  std::apply([&](const auto&... field) { (expect_three(field), ...); }, Company_history::fields());
  for (std::int64_t m = 0; m < 3; ++m) {
    const auto i = static_cast<std::size_t>(m);
    const std::string month = "[0," + std::to_string(m) + "]";
    const auto report = record<Financial_Report>("Get_financial_report", month);
    const auto sales = record<Sales_statistics>("Get_sales_statistics", month);
    EXPECT_EQ(history.Step[i], m);
    EXPECT_EQ(history.Net_income[i], report.Net_Profit);
    EXPECT_EQ(history.Units_sold[i], sales.Products_sold);
    EXPECT_EQ(history.Market_share[i], sales.Market_share);
    EXPECT_EQ(history.Quality[i], record<Product_statistics>("Get_product_statistics", month).Quality);
    EXPECT_EQ(history.Units_produced[i], record<Production_report>("Get_production_report", month).Products_produced);
    // A running total and not the month's own amount: 1000, 2000 and 3000 over the three months.
    EXPECT_DOUBLE_EQ(history.Quality_investment_total[i], 1000.0 * static_cast<double>(m + 1));
    double revenue = 0;
    double cash = 0;
    for (const auto& line : record<List<FinanceReportEntry>>("Get_accounting_data",
                                                             "[0," + std::to_string(m) + ",\"Income_statement\"]")) {
      // Revenue is the sum of the lines in the sales group only. Cash takes the lines of any group
      // that are marked as moving cash, since the others don't change the balance.
      if (line.Group == group_value(Finance_entry_group::sales)) revenue += line.Value;
      if (line.Cash_cost) cash += line.Value;
    }
    EXPECT_EQ(history.Revenue[i], revenue);
    // Makes sure something was sold, as the comparison above would also hold for two zeros.
    EXPECT_GT(revenue, 0);
    // The first month has no entry before it, so it starts from the opening balance of 1000000.
    // The tolerance below is needed because adding the lines in another order can round
    // differently.
    const double before = m == 0 ? 1000000.0 : history.Balance[i - 1];
    EXPECT_NEAR(history.Balance[i] - before, cash, 1e-6);
  }
  EXPECT_EQ(ok("Get_bank_balance", "[0]"), json::write(history.Balance.back()));
  EXPECT_EQ(ok("Get_current_stock", "[0]"), json::write(history.Stock.back()));
}

TEST_F(Play_test, MessagesGiveEachMonthsDigestAndTheWarningsNotToMiss) {
  new_game(20000);
  EXPECT_EQ(ok("Get_messages", "[0]"), "[]");

  // Nobody left to run the machines, so the stock of 10'000 sells out; promotion beyond the cash
  // opens a bridge loan; and the month's turnover takes some staff.
  Decisionsold reckless = sensible_decisions();
  // Asks for far more layoffs than the 25 employees there are. It is within the allowed range, and
  // the messages checked below then count 0 production employees.
  reckless.New_hires_in_production = -1000;
  reckless.Marketing = 5e7f;
  submit_and_run(reckless);
  // Within every range, but the company holds one warehouse: the month fails in logistics.
  Decisionsold failing = sensible_decisions();
  failing.Purchase_of_warehouses = -2;
  submit(failing);
  EXPECT_EQ(failure("Trigger_simulation", "[true]"), "can't sell more warehouses than you have");

  const auto messages = record<List<Message>>("Get_messages", "[0]");
  std::vector<std::string> texts;
  // Flattens each message to one text such as "0 warning Month 1: ...", so that step, severity and
  // wording are checked together. The step counts from 0 and the month in the text from 1.
  for (const Message& message : messages)
    texts.push_back(std::to_string(message.Step) + " " + message.Severity + " " + message.Text);
  // Matches only the beginning, because the figures that follow depend on the run.
  const auto has = [&](std::string_view start) {
    return std::ranges::any_of(texts, [&](const std::string& text) { return text.starts_with(start); });
  };
  ASSERT_FALSE(texts.empty());
  EXPECT_TRUE(texts[0].starts_with("0 info Month 1: sold 10\u2019000 units; revenue ")) << texts[0];
  // The balance in the digest must be written just as money_text writes the one the bank query
  // gives, so the two can't drift apart.
  EXPECT_NE(texts[0].find("; bank balance " + money_text(record<double>("Get_bank_balance", "[0]")) + " ("),
            std::string::npos)
      << texts[0];
  EXPECT_TRUE(has("0 warning Month 1: stock sold out: all 10\u2019000 units were sold"))
      << testing::PrintToString(texts);
  EXPECT_TRUE(has(
      "0 warning Month 1: machines short of workers: 0 production employees for 25 places on the machines; 26 more"))
      << testing::PrintToString(texts);
  EXPECT_TRUE(has("0 warning Month 1: a bridge loan of ")) << testing::PrintToString(texts);
  // How many people leave is up to the run, so only the start and the end of the sentence are
  // fixed.
  EXPECT_TRUE(std::ranges::any_of(texts, [](const std::string& text) {
    return text.starts_with("0 warning Month 1: ") && text.ends_with(" employees left the company.");
  })) << testing::PrintToString(texts);
  // The failed month is filed under step 1, the step it would have had, although the game is still
  // at step 0. It is the newest message and so comes last.
  EXPECT_EQ(texts.back(), "1 warning Month 2 failed: can't sell more warehouses than you have");
  for (std::size_t i = 1; i < messages.size(); ++i) EXPECT_LE(messages[i - 1].Step, messages[i].Step);

  // The month run after the failure comes after it; a new game forgets everything.
  submit_and_run(sensible_decisions());
  const auto later = record<List<Message>>("Get_messages", "[0]");
  // Must hold before the entry at messages.size(), the first one after the old list, can be read.
  ASSERT_GT(later.size(), messages.size());
  // The old messages keep their places: the failure stays the last of them, and the digest of the
  // same month, now run, follows it.
  EXPECT_EQ(later[messages.size() - 1].Text, "Month 2 failed: can't sell more warehouses than you have");
  EXPECT_TRUE(later[messages.size()].Text.starts_with("Month 2: sold ")) << later[messages.size()].Text;
  new_game(500);
  EXPECT_EQ(ok("Get_messages", "[0]"), "[]");
}

TEST_F(Play_test, MoneyIsWrittenInWholeFrancsWithSwissGrouping) {
  struct Case {
    double value;
    bool with_sign;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{{1234567.4, false, "1\u2019234\u2019567 CHF"},
                                         {-1000, false, "-1\u2019000 CHF"},
                                         {999.5, true, "+1\u2019000 CHF"},
                                         {0.2, true, "0 CHF"},
                                         {-12, true, "-12 CHF"}}) {
    EXPECT_EQ(money_text(c.value, c.with_sign), c.text) << c.value;
  }
}

TEST_F(Play_test, TheMonthlyReportCountsAndDescribesTheStaff) {
  new_game();
  Decisionsold decisions = sensible_decisions();
  decisions.New_hires_in_production = 4;
  decisions.New_hires_in_marketing = 2;
  submit_and_run(decisions);
  const auto general = record<Personelle_sub_report>("Get_personelle_report", "[0,0,\"General\"]");
  const auto production = record<Personelle_sub_report>("Get_personelle_report", "[0,0,\"Production\"]");
  const auto marketing = record<Personelle_sub_report>("Get_personelle_report", "[0,0,\"Marketing\"]");
  const auto state = record<Company_state>("Get_company_state", "[0]");
  EXPECT_EQ(production.Number_of_employees, static_cast<float>(state.Production_staff.Head_count));
  EXPECT_EQ(marketing.Number_of_employees, static_cast<float>(state.Marketing_staff.Head_count));
  // Adding these as floats is exact, since float holds whole numbers of this size without
  // rounding.
  EXPECT_EQ(general.Number_of_employees, production.Number_of_employees + marketing.Number_of_employees);
  EXPECT_EQ(production.Number_of_hires, 4);
  EXPECT_EQ(marketing.Number_of_hires, 2);
  EXPECT_EQ(general.Number_of_hires, 6);
  EXPECT_FLOAT_EQ(production.Avg_pay, state.Production_staff.Avg_pay);
  EXPECT_FLOAT_EQ(production.Avg_skill, state.Production_staff.Avg_skill);
  // The new hires earn the base pay of 30'000, everybody else the minimum wage of 60'000.
  EXPECT_EQ(production.Minimum_pay, 30000);
  EXPECT_EQ(production.Maximum_pay, 60000);
  // With two different pays in the group the deviation can't be 0.
  EXPECT_GT(production.Standard_dev_pay, 0);
  EXPECT_LE(production.Minimum_skill, production.Avg_skill);
  EXPECT_GE(production.Maximum_skill, production.Avg_skill);
}

}  // namespace
}  // namespace kavro::service_testing

namespace kavro::service_testing {
namespace {

// The distance as a share of the real figure: 103 against 100 gives 0.03. The divisor is never
// below 1, so a real figure of 0 gives the plain distance and no division by zero.
double relative_difference(double forecast, double real) {
  return std::fabs(forecast - real) / std::max(std::fabs(real), 1.0);
}

TEST_F(Play_test, TheForecastIsTheFollowingMonthUpToTheRandomDraws) {
  // Many customers, so that the random draws even out and the forecast can be held to a narrow
  // bound.
  new_game(100000);
  Decisionsold decisions = sensible_decisions();
  decisions.Quality_development_investment = 20000;
  double worst_units = 0;
  double worst_money = 0;
  for (int month = 0; month < 4; ++month) {
    // A loan in month 1 only, so that the forecast is compared both with and without one.
    decisions.Increase_of_loans = month == 1 ? 50000.0f : 0.0f;
    // Asked for before the same decisions are submitted, while the month it describes is still the
    // next one.
    const auto forecast = record<Forecast>("Forecast_month", forecast_arguments(decisions));
    submit_and_run(decisions);
    const std::string step = std::to_string(month);
    ASSERT_EQ(forecast.Step, month);
    const auto real = record<Financial_Report>("Get_financial_report", "[0," + step + "]");
    const auto sales = record<Sales_statistics>("Get_sales_statistics", "[0," + step + "]");
    const auto produced = record<Production_report>("Get_production_report", "[0," + step + "]");
    const auto log = record<List<FinanceReportEntry>>("Get_accounting_data", "[0," + step + ",\"Income_statement\"]");
    // What the decisions alone set is the same to the cent.
    for (const char* name : {"Marketing investment", "Quality development investment", "Income from bank loan"}) {
      const auto in = [&](const List<FinanceReportEntry>& lines) {
        const auto found = std::ranges::find(lines, std::string(name), &FinanceReportEntry::Name);
        // A line that isn't there counts as 0: in the months without a loan both logs may lack its
        // income line, and they still agree.
        return found == lines.end() ? 0.0 : found->Value;
      };
      EXPECT_EQ(in(forecast.Invoice_log), in(log)) << name << " in month " << month;
    }
    EXPECT_EQ(forecast.Financial_Report.Loan_repayments, real.Loan_repayments);
    // Keeps the largest difference over all four months, so a single bad month can't hide behind
    // good ones.
    worst_units = std::max(
        {worst_units,
         relative_difference(static_cast<double>(forecast.Units_sold), static_cast<double>(sales.Products_sold)),
         relative_difference(static_cast<double>(forecast.Units_produced),
                             static_cast<double>(produced.Products_produced))});
    worst_money = std::max({worst_money, relative_difference(forecast.Financial_Report.Total_income, real.Total_income),
                            relative_difference(forecast.Balance_after, std::stod(ok("Get_bank_balance", "[0]"))),
                            relative_difference(forecast.Financial_Report.Cash_costs, real.Cash_costs)});
  }
  // Recorded in the test report and printed, so that a slow growth of the differences can be seen
  // long before it reaches the bound.
  RecordProperty("worst_units_difference", std::to_string(worst_units));
  RecordProperty("worst_money_difference", std::to_string(worst_money));
  std::fprintf(stderr, "forecast differences: units %.5f, money %.5f\n", worst_units, worst_money);
  // Measured at 100,000 customers over these four months: at most 0.8% on units and money.
  EXPECT_LT(worst_units, 0.03);
  EXPECT_LT(worst_money, 0.03);
}

}  // namespace
}  // namespace kavro::service_testing
