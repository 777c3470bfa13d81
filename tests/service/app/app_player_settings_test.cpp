// Tests of the Settings screen's calls: settings refused whole, written before they count, read
// back at the next start, and the market size and autosave they set taking effect.
#include <fstream>

#include "service/saves/save_file.h"
#include "service/saves/save_names.h"
#include "tests/service/service_fixture.h"

namespace kavro::service_testing {
namespace {

using Settings_test = Service_test;

// Built by appending: g++ 12 takes "[" + text for an overlapping copy and warns.
std::string set_arguments(const Player_settings& settings) {
  // The method takes its arguments as a JSON array, here with the settings record as the one
  // element.
  std::string arguments = "[";
  arguments += json::write(settings);
  arguments += ']';
  return arguments;
}

TEST_F(Settings_test, AFaultySettingChangesNothingASoundOneIsWrittenAndReadAtTheNextStart) {
  folder_.write_sim_config(shipped_sim_config_with_population(500));
  ASSERT_EQ(ok("Initial_app_load"), "null");
  const Settings_state before = record<Settings_state>("Get_settings");
  EXPECT_EQ(before.Settings, Player_settings{});
  EXPECT_EQ(before.Problem, "");
  EXPECT_EQ(before.Saves_folder, folder_.saves().string());

  Player_settings chosen;
  chosen.Page_scale = 125;
  chosen.Number_grouping = ",";
  chosen.Turn_timer_seconds = 0;
  // Differs from the sound settings in the timer alone. If fields were applied one by one, the new
  // page scale of 125 would show up after the refusal.
  Player_settings faulty = chosen;
  // 5 lies in the gap between the two permitted cases: it is not 0 and it is below 15.
  faulty.Turn_timer_seconds = 5;
  EXPECT_EQ(failure("Set_settings", set_arguments(faulty)), "Turn_timer_seconds must be 0 or from 15 to 3600");
  // After the refusal both places are checked: the settings in memory are still the defaults, and
  // no settings.json was created beside the saves folder.
  EXPECT_EQ(record<Settings_state>("Get_settings").Settings, Player_settings{});
  EXPECT_FALSE(std::filesystem::exists(folder_.saves().parent_path() / "settings.json"));

  ASSERT_EQ(ok("Set_settings", set_arguments(chosen)), "null");
  EXPECT_EQ(record<Settings_state>("Get_settings").Settings, chosen);
  // A second App on the same folders shares nothing with the first but the disk, so the settings
  // it reports must have come from the written file.
  App restarted(folder_.path(), folder_.saves());
  Method_table restarted_table(restarted);
  ASSERT_TRUE(restarted_table.call("Initial_app_load", "[]"));
  Settings_state after{};
  ASSERT_TRUE(json::read_text(*restarted_table.call("Get_settings", "[]"), after));
  EXPECT_EQ(after.Settings, chosen);
}

TEST_F(Settings_test, ABrokenFileAtStartIsToldAndConfigJsonGivesTheAutosaveDefault) {
  folder_.write_sim_config(shipped_sim_config_with_population(500));
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the load below reads it. The same holds for settings.json.
  std::ofstream(std::filesystem::path(folder_.path()) / "config" / "config.json") << R"({"Autosave_games": 3})";
  const std::filesystem::path file = folder_.saves().parent_path() / "settings.json";
  std::ofstream(file) << R"({"Market_size": 5})";
  ASSERT_EQ(ok("Initial_app_load"), "null");
  const Settings_state state = record<Settings_state>("Get_settings");
  // The broken settings.json supplies nothing: the autosave count of 3 comes from config.json, and
  // the market size is the default 0, not the refused 5.
  EXPECT_EQ(state.Settings.Autosave_games, 3);
  EXPECT_EQ(state.Settings.Market_size, 0);
  // The expected text stops in the middle of the message and is searched for, so the test fixes
  // the file's path and the faulty setting but not the rest of the wording.
  std::string expected = "settings.json at '";
  expected += file.string();
  expected += "' was broken (Market_size must be 0 or";
  EXPECT_NE(state.Problem.find(expected), std::string::npos) << state.Problem;
}

TEST_F(Settings_test, TheMarketSizeScalesTheNeedsOfTheNextGameFromTheSetupOnly) {
  folder_.write_sim_config(shipped_sim_config_with_population(1'000'000));
  ASSERT_EQ(ok("Initial_app_load"), "null");
  const std::string setup = R"([{"Company_name":"Ada","Rivals":0,"Difficulty":"normal","Length":12,"Seed":5}])";
  // The configuration a game was made with, as its save holds it.
  const auto saved_config = [&](const std::string& name) {
    // Saving and reading the file back shows the configuration held by the game itself, whatever
    // the current settings say.
    EXPECT_EQ(ok("Save_game", nlohmann::json::array({name}).dump()), "null");
    const auto game = read_save(folder_.saves() / save_file_name(name));
    EXPECT_TRUE(game.has_value());
    // If the save cannot be read, the expectation above has already failed; a default
    // configuration avoids dereferencing an empty result.
    return game ? game->Config : Sim_config{};
  };
  Player_settings settings;
  settings.Market_size = 100'000;
  // The order matters: the first game starts before the setting is changed, so its save must still
  // show 1,000,000 customers.
  ASSERT_EQ(ok("Start_game", setup), "-1");
  ASSERT_EQ(ok("Set_settings", set_arguments(settings)), "null");
  // The running game keeps its market.
  EXPECT_EQ(saved_config("running").Population_size, 1'000'000);

  // This start comes after the change and takes it up: 1,000,000 configured customers over a
  // market of 100,000 gives the factor of ten.
  ASSERT_EQ(ok("Start_game", setup), "-1");
  const Sim_config next = saved_config("next");
  // Each of the 100,000 customers stands for ten of the configured ones, with ten times the needs.
  EXPECT_EQ(next.Population_size, 100'000);
  EXPECT_EQ(next.Min_base_need, 10);
  EXPECT_EQ(next.Max_base_need, 31);
}

TEST_F(Settings_test, WithAutosaveOffAMonthWritesNoAutosave) {
  folder_.write_sim_config(shipped_sim_config_with_population(500));
  ASSERT_EQ(ok("Initial_app_load"), "null");
  Player_settings settings;
  settings.Autosave = false;
  ASSERT_EQ(ok("Set_settings", set_arguments(settings)), "null");
  ASSERT_EQ(ok("Start_game", R"([{"Company_name":"Ada","Rivals":0,"Difficulty":"normal","Length":12,"Seed":5}])"),
            "-1");
  play_month();
  // Waiting before the list is read means that an empty list shows no autosave was made, not that
  // one was still being written.
  app_.wait_for_autosave();
  EXPECT_EQ(ok("List_saves"), "[]");
}

}  // namespace
}  // namespace kavro::service_testing
