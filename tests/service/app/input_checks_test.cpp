// Tests of what the service refuses at the door: decisions out of range, settings that cannot
// make a game, null or malformed arguments. Each refusal leaves the game as it was.
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/service/service_fixture.h"

namespace kavro::service_testing {
namespace {

using Input_checks_test = Service_test;

// Each case spoils one field of otherwise sensible decisions, so the error can only come from that
// field. Limits are part of their range unless the text says "above": a raise of 1 would pass
// where 1.5 is refused, but 0 working hours are refused because they must be above 0.
TEST_F(Input_checks_test, DecisionsOutOfRangeAreRefusedWithTheFieldInPlainWords) {
  new_game();
  const struct {
    std::string json;  // merged over sensible decisions
    std::string error;
  } cases[] = {
      {R"({"Marketing":-1e9})", "Marketing must be 0 or more"},
      {R"({"Investment_in_production_training":-1})", "Investment in production training must be 0 or more"},
      {R"({"Raise_for_production_personelle":-2})", "Raise for production personelle must be -0.5 or more"},
      {R"({"Raise_for_marketing_personelle":1.5})", "Raise for marketing personelle must be 1 or less"},
      {R"({"Material_quality":3.4e38})", "Material quality must be 10 or less"},
      {R"({"Percentage_of_ecological_energy":101})", "Percentage of ecological energy must be 100 or less"},
      {R"({"Working_hours_for_production":0})", "Working hours for production must be above 0"},
      {R"({"Working_hours_for_marketing":24.5})", "Working hours for marketing must be 24 or less"},
      {R"({"Severance_for_marketing_personelle":-5})", "Severance for marketing personelle must be 0 or more"},
      {R"({"Purchase_of_machines":1001})", "Purchase of machines must be 1000 or less"},
      {R"({"Purchase_of_warehouses":-1001})", "Purchase of warehouses must be -1000 or more"},
      {R"({"Selling_of_machines":-1})", "Selling of machines must be 0 or more"},
      {R"({"New_hires_in_marketing":-5001})", "New hires in marketing must be -5000 or more"},
      {R"({"New_hires_in_production":5001})", "New hires in production must be 5000 or less"},
      {R"({"Increase_of_loans":1e13})", "Increase of loans must be 1000000000000 or less"},
  };
  // Submitted before the cases so that there is a good submission which a refused one could
  // wrongly replace.
  const Decisionsold before = sensible_decisions();
  submit(before);
  for (const auto& c : cases) {
    // A fresh copy for each case, because the JSON is merged into it. With a shared copy the
    // negative Marketing of the first case would still be there in the second, and could be the
    // field that is reported.
    Decisionsold decisions = sensible_decisions();
    ASSERT_TRUE(json::read_text(c.json, decisions)) << c.json;
    EXPECT_EQ(failure("Submit_decisions", "[0," + json::write(decisions) + "]"), c.error);
  }
  // The refused submissions left the last good one in place.
  ASSERT_EQ(ok("Trigger_simulation", "[true]"), "0");
  // Step 0 is the month just run, and it keeps the decisions it ran with. If one of the refused
  // submissions had been stored, its bad field would show in this comparison.
  EXPECT_EQ(record<Decisionsold>("Get_past_decisions", "[0,0]"), before);
}

// Two outcomes are allowed for each month: it runs and its reports hold only finite figures, or it
// is refused as a whole and the game stays at the month before. The test doesn't fix the month in
// which the figures outgrow their type.
TEST_F(Input_checks_test, ExtremeButAcceptedDecisionsKeepEveryFigureFinite) {
  new_game();
  // Each field at the end of its range that grows the figures most; the layoffs alternate with
  // hires so the groups neither vanish nor stay the same.
  Decisionsold extreme;
  extreme.Sales_projection = 1'000'000'000'000;
  extreme.Selling_price = 1e9f;
  extreme.Marketing = 1e12f;
  extreme.Quality_development_investment = 1e12f;
  extreme.Ecological_production_investment = 1e12f;
  extreme.Durability_development_investment = 1e12f;
  extreme.Material_quality = 10;
  extreme.Percentage_of_ecological_energy = 100;
  extreme.Purchase_of_machines = 50;
  extreme.Purchase_of_warehouses = 50;
  extreme.Base_pay_for_production = 1e9f;
  extreme.Base_pay_for_marketing = 1e9f;
  extreme.Raise_for_production_personelle = 1;
  extreme.Raise_for_marketing_personelle = 1;
  extreme.Severance_for_production_personelle = 1e9f;
  extreme.Severance_for_marketing_personelle = 1e9f;
  extreme.Working_hours_for_production = 24;
  extreme.Working_hours_for_marketing = 24;
  extreme.Increase_of_loans = 1e12f;
  extreme.Dividends = 1e12f;
  for (int month = 0; month < 6; ++month) {
    // Even months hire 100 and 20, odd months lay off 60 and 10, so the decisions alone add 40 and
    // 10 people over each pair of months.
    extreme.New_hires_in_production = month % 2 == 0 ? 100 : -60;
    extreme.New_hires_in_marketing = month % 2 == 0 ? 20 : -10;
    extreme.Investment_in_production_training = month < 3 ? 1e6f : 0;  // growth that compounds
    // Replaces the value set before the loop: the largest loan is taken in months 0, 2 and 4, and
    // the same amount is entered as a negative figure in months 1, 3 and 5.
    extreme.Increase_of_loans = month % 2 == 0 ? 1e12f : -1e12f;
    submit(extreme);
    // Made with call and not with ok, since a refused month is a valid outcome here and its error
    // text is looked at below.
    const Call_result stepped = call("Trigger_simulation", "[true]");
    if (!stepped) {
      // A month that would carry a figure past what a number can hold fails as a whole.
      EXPECT_EQ(stepped.error().text, "this month would make figures too large to keep");
      // Steps count from 0, and -1 means that no month has run. If the month with index 2 is
      // refused, the step must still be 1.
      EXPECT_EQ(ok("Get_simulation_step"), std::to_string(month - 1));
      // The refused month has no reports to read, and from here on the loop's month would no
      // longer match the game's step.
      break;
    }
    // JSON writes a figure that is not finite as null: no report of the month may hold one.
    const std::string step = std::to_string(month);
    for (const std::string query : {"Get_financial_report", "Get_production_report", "Get_sales_statistics",
                                    "Get_marketing_statistics", "Get_product_statistics"}) {
      EXPECT_EQ(ok(query, "[0," + step + "]").find("null"), std::string::npos) << query << " month " << month;
    }
    for (const std::string category : {"Income_statement", "Assets", "Liabilities"}) {
      EXPECT_EQ(ok("Get_accounting_data", "[0," + step + ",\"" + category + "\"]").find("null"), std::string::npos)
          << category << " month " << month;
    }
    // This query also answers for -1 in place of a company, so those figures are checked as well.
    EXPECT_EQ(ok("Get_sales_statistics", "[-1," + step + "]").find("null"), std::string::npos);
    // Takes no month: it gives the balance as it stands after the step just run.
    EXPECT_EQ(ok("Get_bank_balance", "[0]").find("null"), std::string::npos);
  }
}

// Arguments are counted from 1 in the error texts although the JSON array counts from 0: in
// "[0,null]" the null is argument 2. When the fault lies inside a record, the text names the
// argument first and the field after it.
TEST_F(Input_checks_test, NullArgumentsAndMalformedJsonAreRefusedWithOurOwnText) {
  new_game();
  const struct {
    std::string method;
    std::string arguments;
    std::string error;
  } cases[] = {
      {"Get_bank_balance", "[null]", "argument 1 of Get_bank_balance is null"},
      {"Get_financial_report", "[0,null]", "argument 2 of Get_financial_report is null"},
      {"Greet", "[null]", "argument 1 of Greet is null"},
      {"Trigger_simulation", "[null]", "argument 1 of Trigger_simulation is null"},
      {"Submit_decisions", "[0,null]", "argument 2 of Submit_decisions is null"},
      // A null inside a record is refused as a null argument is, never read as 0.
      {"Submit_decisions", R"([0,{"Material_quality":null}])",
       "argument 2 of Submit_decisions: Material_quality is null"},
      {"Forecast_month", R"([0,{"Marketing":"lots"}])",
       "argument 2 of Forecast_month: Marketing has a value of the wrong kind"},
      {"Start_game", R"([{"Company_name":null,"Rivals":1}])", "argument 1 of Start_game: Company_name is null"},
      {"Get_bank_balance", "[\"0\"]", "argument 1 of Get_bank_balance has the wrong kind"},
      {"Get_bank_balance", "[0", "the arguments of Get_bank_balance are not valid JSON"},
      {"Greet", "[\"\\ud800 unpaired\"]", "the arguments of Greet are not valid JSON"},
  };
  for (const auto& c : cases) {
    const Call_result result = call(c.method, c.arguments);
    // Has to stop the test on a success, because the next lines read error(), which is there only
    // for a failed call.
    ASSERT_FALSE(result) << c.method << c.arguments;
    // The kind is checked next to the text, so that callers can tell bad arguments from it without
    // comparing sentences.
    EXPECT_EQ(result.error().kind, Call_error_kind::bad_arguments);
    EXPECT_EQ(result.error().text, c.error);
  }
  // Still -1, so the refused Trigger_simulation ran no month.
  EXPECT_EQ(ok("Get_simulation_step"), "-1");
  // Nothing has been submitted, so the working decisions are the defaults, with a quality of 1. A
  // null read as 0 and stored would show as 0 here.
  EXPECT_EQ(record<Decisionsold>("Get_working_decisions", "[0]").Material_quality, 1) << "the submission went nowhere";
}

// No game is made, since the settings are checked when they are loaded. Errors give the whole path
// to a value, with list positions from 0: the null in the second machine is Machines[1].Value. The
// byte in a syntax error also counts from 0: in the last case the brace, the quoted key, the colon
// and the space take bytes 0 to 17, so NaN starts at 18.
TEST_F(Input_checks_test, SettingsFilesOfTheWrongKindNameTheKey) {
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {R"({"Population_size": "x"})", "error in sim_config.json: Population_size has a value of the wrong kind"},
      {R"({"Default_company": {"Machines": [{}, {"Value": null}]}})",
       "error in sim_config.json: Default_company.Machines[1].Value is null"},
      {R"({"Default_company": {"Offer": {"Price": [1]}}})",
       "error in sim_config.json: Default_company.Offer.Price has a value of the wrong kind"},
      {R"({"Min_base_need": NaN})", "error in sim_config.json: not valid JSON at byte 18"},
  };
  for (const auto& c : cases) {
    folder_.write_sim_config(c.text);
    EXPECT_EQ(failure("Initial_app_load"), c.error) << c.text;
  }
}

// Some limits depend on other values. With a Min_base_need of 3 the lowest Max_base_need allowed
// is 3, so 2 is refused. Two machines with 3000 workers each pass one by one but fail on their
// sum, 6000, against a limit of 5000.
TEST_F(Input_checks_test, SettingsThatCannotMakeAGameAreRefusedAtLoadNamingTheField) {
  // Loads good settings first, over which the cases are merged. A refused file must leave nothing
  // behind: if the negative Population_size stayed, the next case could report that field and not
  // its own.
  new_game();
  const struct {
    std::string json;  // merged over the loaded settings
    std::string error;
  } cases[] = {
      {"null", ""},  // a file holding null reads as nothing at all: it loads and changes nothing
      {R"({"Population_size":-5})", "error in sim_config.json: Population_size must be 0 or more"},
      {R"({"Min_base_need":0})", "error in sim_config.json: Min_base_need must be 1 or more"},
      {R"({"Min_base_need":3,"Max_base_need":2})", "error in sim_config.json: Max_base_need must be 3 or more"},
      {R"({"Max_base_need":1000000000000})", "error in sim_config.json: Max_base_need must be 1000000 or less"},
      {R"({"Quality_spread":-1})", "error in sim_config.json: Quality_spread must be 0 or more"},
      {R"({"Price_bias":3e38})", "error in sim_config.json: Price_bias must be 1000000 or less"},
      {R"({"Default_company":{"Offer":{"Price":-1}}})",
       "error in sim_config.json: Default_company.Offer.Price must be 0 or more"},
      {R"({"Default_company":{"Machines":[{"Required_workers":1000000000,"Minimum_workers":1}]}})",
       "error in sim_config.json: Default_company.Machines[0].Required_workers must be 5000 or less"},
      {R"({"Default_company":{"Machines":[{"Required_workers":3000,"Minimum_workers":1},{"Required_workers":3000,"Minimum_workers":1}]}})",
       "error in sim_config.json: the sum of Default_company.Machines' Required_workers must be 5000 or less"},
      {R"({"Default_company":{"Machines":[{"Required_workers":5,"Minimum_workers":0}]}})",
       "error in sim_config.json: Default_company.Machines[0].Minimum_workers must be 1 or more"},
      {R"({"Default_company":{"Warehouses":[{"Capacity":-1}]}})",
       "error in sim_config.json: Default_company.Warehouses[0].Capacity must be 0 or more"},
      {R"({"Default_company":{"Reports":[{}]}})", "error in sim_config.json: Default_company.Reports must be empty"},
  };
  for (const auto& c : cases) {
    folder_.write_sim_config(c.json);
    // An empty error marks a file that has to load; the call then answers null.
    if (c.error.empty()) {
      EXPECT_EQ(ok("Initial_app_load"), "null") << c.json;
    } else {
      EXPECT_EQ(failure("Initial_app_load"), c.error) << c.json;
    }
  }
  // Nothing of the refused files was applied: a new game is the shipped one.
  ASSERT_EQ(ok("New_simulation"), "-1");
  EXPECT_EQ(ok("Get_bank_balance", "[0]"), "1000000");
  EXPECT_EQ(ok("Get_current_stock", "[0]"), "10000");
}

TEST_F(Input_checks_test, ANewGameWithoutSettingsIsAnErrorAndTheProcessGoesOn) {
  // The configuration was never loaded: all zero, so no population can be made.
  EXPECT_EQ(failure("New_simulation"), "min_base_need must be > 0");
  // The step is -1 both without a game and before the first month, so it can't tell the two apart.
  // The balance query on the next line can: it fails only while there is no game.
  EXPECT_EQ(ok("Get_simulation_step"), "-1");
  EXPECT_EQ(failure("Get_bank_balance", "[0]"), "game hasn't loaded yet");
  // A game made afterwards works, and a later failing attempt leaves it in place.
  new_game();
  ASSERT_EQ(play_month(), "0");
  // Each value is within its own limit, so the file loads. Only making the game refuses them
  // together. The error says needs "up to 999999", one below the Max_base_need of 1000000.
  folder_.write_sim_config(R"({"Population_size":1000000,"Max_base_need":1000000})");
  ASSERT_EQ(ok("Initial_app_load"), "null");
  const std::string refused = failure("New_simulation");
  EXPECT_TRUE(refused.starts_with("population_size too large: 1000000 customers with base needs up to 999999"))
      << refused;
  // The month played before is still there. Had the failed attempt replaced the game, the step
  // would be -1 again.
  EXPECT_EQ(ok("Get_simulation_step"), "0");
}

TEST_F(Input_checks_test, ASettingsFileOver16MiBIsRefusedBeforeItIsRead) {
  new_game();
  const std::string path = folder_.path() + "config/sim_config.json";
  // Valid JSON, so only its size can be at fault: the shipped settings and spaces up to the limit.
  std::string text = shipped_sim_config_with_population(300);
  // Pads the text to exactly 16777216 bytes. Spaces after the value keep the JSON valid, and a
  // file of just this size must still load: the limit itself is allowed.
  text.resize(16 * 1024 * 1024, ' ');
  folder_.write_sim_config(text);
  EXPECT_EQ(ok("Initial_app_load"), "null");
  text += ' ';
  folder_.write_sim_config(text);
  EXPECT_EQ(failure("Initial_app_load"), "sim_config.json at '" + path + "' is larger than 16 MiB");
}

TEST_F(Input_checks_test, EverySettingsFileOver16MiBIsRefusedByTheCallThatReadsIt) {
  new_game();
  struct Case {
    const char* file;
    const char* method;
    const char* arguments;
  };
  const Case cases[] = {
      {"defaults/rules.json", "Start_game",
       R"([{"Company_name":"Ada","Rivals":0,"Difficulty":"easy","Length":12,"Seed":1}])"},
      {"defaults/decisions.json", "Get_working_decisions", "[0]"},
  };
  for (const Case& c : cases) {
    const std::string path = folder_.path() + c.file;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary that closes at the end of the statement, so the file exists when
    // resize_file, which can't create one, is called on it.
    std::ofstream(path) << "{}";
    // A hole up to a byte past the limit: the file is refused by its size, never read.
    std::filesystem::resize_file(path, 16 * 1024 * 1024 + 1);
    // The error starts with the bare file name, such as rules.json, and gives the full path after
    // it.
    EXPECT_EQ(failure(c.method, c.arguments),
              std::filesystem::path(c.file).filename().string() + " at '" + path + "' is larger than 16 MiB");
    // Removed so that the next case meets no oversized file but its own.
    std::filesystem::remove(path);
  }
  EXPECT_EQ(ok("Get_simulation_step"), "-1");
}

}  // namespace
}  // namespace kavro::service_testing
