// Tests of settings.json: every setting's range with its error text, and a broken file replaced by
// the defaults with a problem that names it, the broken file kept.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "service/setup/player_settings.h"
#include "simulation/json/json.h"

namespace kavro {
namespace {

// The one-character texts are assigned as strings: g++ 12 takes the copy of a literal that short for
// an overlapping one and warns.
struct Bad_setting {
  // Spoils one setting of an otherwise default Player_settings, so the error can come from that
  // change alone.
  std::function<void(Player_settings&)> change;
  std::string error;
};

TEST(Player_settings, EachSettingOutsideItsRangeIsRefusedWithItsName) {
  // The defaults have to pass first, or the refusals below would say nothing about the changed
  // setting.
  EXPECT_TRUE(check_player_settings(Player_settings{}));
  const std::vector<Bad_setting> cases = {
      {[](Player_settings& s) { s.Market_size = 99'999; }, "Market_size must be 0 or from 100000 to 10000000"},
      {[](Player_settings& s) { s.Market_size = 10'000'001; }, "Market_size must be 0 or from 100000 to 10000000"},
      {[](Player_settings& s) { s.Setup_defaults.Rivals = 8; }, "setup defaults: rivals must be between 0 and 7"},
      {[](Player_settings& s) { s.Setup_defaults.Company_name = std::string(" "); },
       "setup defaults: company name must not be empty"},
      {[](Player_settings& s) { s.Autosave_games = 0; }, "Autosave_games must be 1 or more"},
      {[](Player_settings& s) { s.Turn_timer_seconds = 14; }, "Turn_timer_seconds must be 0 or from 15 to 3600"},
      {[](Player_settings& s) { s.Turn_timer_seconds = 3601; }, "Turn_timer_seconds must be 0 or from 15 to 3600"},
      {[](Player_settings& s) { s.Player_name = ""; }, "player name must not be empty"},
      {[](Player_settings& s) { s.Player_name = "Ada\tL"; }, "player name must not hold control characters"},
      {[](Player_settings& s) { s.Number_grouping = std::string("_"); },
       "Number_grouping must be one of \u2019 , . or a space"},
      {[](Player_settings& s) { s.Number_grouping = "\u2019\u2019"; },
       "Number_grouping must be one of \u2019 , . or a space"},
      {[](Player_settings& s) { s.Page_scale = 89; }, "Page_scale must be 90 or more"},
      {[](Player_settings& s) { s.Page_scale = 151; }, "Page_scale must be 150 or less"},
  };
  for (const Bad_setting& bad : cases) {
    // Fresh settings for each case keep an earlier case's bad value from causing the error.
    Player_settings settings;
    bad.change(settings);
    const Status valid = check_player_settings(settings);
    // Stops here if the settings were accepted, since the next line needs an error to read.
    ASSERT_FALSE(valid) << bad.error;
    EXPECT_EQ(valid.error(), bad.error);
  }
  // The edges themselves are allowed.
  Player_settings edges;
  // Each range is tried at both ends over two checks: first 10000000, 15 and 150, then 100000,
  // 3600 and 90. The cases above hold the nearest values outside, such as 14 and 3601 for the
  // timer.
  edges.Market_size = 10'000'000;
  edges.Turn_timer_seconds = 15;
  edges.Page_scale = 150;
  edges.Number_grouping = " ";
  EXPECT_TRUE(check_player_settings(edges));
  edges.Market_size = 100'000;
  edges.Page_scale = 90;
  edges.Turn_timer_seconds = 3600;
  EXPECT_TRUE(check_player_settings(edges));
}

// Gives each test an empty folder of its own for settings.json, named by process and test so that
// runs at the same time do not meet.
class Settings_file : public ::testing::Test {
 protected:
  Settings_file() {
    folder_ =
        std::filesystem::temp_directory_path() / ("kavro_settings_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An ended process may have left a folder under the same name, and an old settings.json in it
    // would spoil the test for a missing file.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~Settings_file() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path path() const { return folder_ / "settings.json"; }
  void write(const std::string& text) const { std::ofstream(path(), std::ios::binary) << text; }
  // Reads in binary, so the text can be compared byte for byte with what was written. A missing
  // file gives an empty string.
  static std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path folder_;
};

TEST_F(Settings_file, MissingGivesTheDefaultsAndAWrittenFileComesBack) {
  Player_settings defaults;
  // The changed value ties the result to the defaults passed in: a missing file has to give back
  // the 9. It is no problem in itself, so problem stays empty.
  defaults.Autosave_games = 9;
  const Loaded_player_settings missing = load_player_settings(path(), defaults);
  EXPECT_EQ(missing.settings, defaults);
  EXPECT_EQ(missing.problem, "");

  // Covers several kinds of value: a number, a field of the nested setup, switches, and a name
  // with a letter outside ASCII.
  Player_settings chosen;
  chosen.Market_size = 250'000;
  chosen.Setup_defaults.Rivals = 5;
  chosen.Autosave = false;
  chosen.Player_name = "Zoë";
  chosen.Number_grouping = ".";
  chosen.Reduced_motion = true;
  ASSERT_TRUE(write_player_settings(path(), chosen));
  const Loaded_player_settings loaded = load_player_settings(path(), defaults);
  // The file wins over the defaults passed in: chosen never had its Autosave_games set, so the 9
  // in defaults must not show up here.
  EXPECT_EQ(loaded.settings, chosen);
  EXPECT_EQ(loaded.problem, "");
}

TEST_F(Settings_file, ABrokenFileIsNamedKeptAsideAndReplacedByTheDefaults) {
  Player_settings defaults;
  defaults.Autosave_games = 7;
  std::string quoted = "'";
  quoted += path().string();
  // Taken before the closing quote is added, so kept is the path with .broken inside the quotes,
  // and quoted is the plain path in quotes.
  const std::string kept = quoted + ".broken'";
  quoted += '\'';
  // The first two cases are valid JSON with a value out of range or of the wrong kind. The third
  // cannot be parsed; its reason is left empty, so the comparison ends at the opening bracket and
  // does not depend on the parser's wording.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{\"Page_scale\": 300}", "Page_scale must be 150 or less"},
      {"{\"Autosave\": \"yes\"}", "Autosave has a value of the wrong kind"},
      {"{not json", ""},
  };
  for (const auto& [text, why] : cases) {
    // Overwrites the defaults that the round before left in the file.
    write(text);
    const Loaded_player_settings loaded = load_player_settings(path(), defaults);
    EXPECT_EQ(loaded.settings, defaults) << text;
    std::string start = "settings.json at ";
    start += quoted;
    start += " was broken (";
    start += why;
    std::string end = "so the defaults are used; the broken file is kept as ";
    end += kept;
    EXPECT_TRUE(loaded.problem.starts_with(start)) << loaded.problem;
    EXPECT_TRUE(loaded.problem.ends_with(end)) << loaded.problem;
    // The name of the kept file is the same each time, so the newest broken text has replaced the
    // one from the round before.
    EXPECT_EQ(read(folder_ / "settings.json.broken"), text);
    // The defaults now stand in the file, so the next start reads them without a problem.
    const Loaded_player_settings again = load_player_settings(path(), Player_settings{});
    // This load was given a plain Player_settings as its defaults, so the 7 in Autosave_games can
    // come from the file alone.
    EXPECT_EQ(again.settings, defaults);
    EXPECT_EQ(again.problem, "");
  }
}

}  // namespace
}  // namespace kavro
