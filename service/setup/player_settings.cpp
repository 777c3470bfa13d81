// The player's settings of the data folder's settings.json: the Settings screen's choices.
#include "service/setup/player_settings.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>

#include "platform/platform.h"
#include "service/setup/app_settings.h"
#include "service/setup/settings_file.h"
#include "simulation/checks/value_range.h"
#include "simulation/json/json.h"
#include "simulation/rivals/roster.h"

namespace kavro {
namespace {

// The grouping signs the page can write numbers with; with "." the decimal sign becomes ",".
constexpr std::array<std::string_view, 4> grouping_signs{"\u2019", ",", ".", " "};

// The shortest turn a hosted game may give: time enough to read the month and press Ready.
constexpr std::int64_t shortest_turn_seconds = 15;
constexpr std::int64_t longest_turn_seconds = 3600;

// Zero is accepted apart from the range: for the turn timer 0 and 15 to 3600 pass, while 1 to 14
// and negative values fail.
bool zero_or_within(std::int64_t value, std::int64_t lowest, std::int64_t highest) {
  return value == 0 || (value >= lowest && value <= highest);
}

// Built by appending: g++ 12 takes "'" + text for an overlapping copy and warns.
std::string path_text(const std::filesystem::path& path) {
  std::string text = "'";
  text += path.string();
  text += '\'';
  return text;
}

}  // namespace

// Stops at the first setting that fails and returns its text, which load_player_settings puts into
// its problem message. write_player_settings does not call this, so a caller with new values
// checks them first.
Status check_player_settings(const Player_settings& settings) {
  if (!zero_or_within(settings.Market_size, fewest_market_customers, most_market_customers)) {
    return error("Market_size must be 0 or from " + std::to_string(fewest_market_customers) + " to " +
                 std::to_string(most_market_customers));
  }
  if (Status valid = check_game_setup(settings.Setup_defaults); !valid) {
    std::string text = "setup defaults: ";
    text += valid.error();
    return error(text);
  }
  if (Status valid = check_autosave_games(settings.Autosave_games); !valid) return valid;
  if (!zero_or_within(settings.Turn_timer_seconds, shortest_turn_seconds, longest_turn_seconds)) {
    return error("Turn_timer_seconds must be 0 or from " + std::to_string(shortest_turn_seconds) + " to " +
                 std::to_string(longest_turn_seconds));
  }
  if (Status valid = check_name("player name", settings.Player_name); !valid) return valid;
  // Compares whole strings, since the first sign takes several bytes in UTF-8; an empty string or
  // two signs together match none.
  if (std::ranges::find(grouping_signs, settings.Number_grouping) == grouping_signs.end()) {
    return error("Number_grouping must be one of \u2019 , . or a space");
  }
  return check_range("Page_scale", static_cast<double>(settings.Page_scale), {90, false, 150});
}

// Always returns usable settings: the file's when every step succeeds, otherwise the defaults with
// a text saying what happened. A missing file is no problem and is not created here.
Loaded_player_settings load_player_settings(const std::filesystem::path& path, const Player_settings& defaults) {
  std::error_code ignored;
  if (!std::filesystem::exists(path, ignored)) return {defaults, ""};
  std::string why;
  // Reading goes into a copy, so a file that fails halfway leaves the defaults untouched for the
  // fallback below.
  Player_settings read = defaults;
  // The first step that fails sets the reason and skips the rest; only the last branch returns the
  // file's settings.
  if (const auto text = read_settings_file(path); !text) {
    why = read_failure_text(text.error(), "settings.json", path);
  } else if (Status parsed = json::read_input_text(*text, read); !parsed) {
    why = parsed.error();
  } else if (Status valid = check_player_settings(read); !valid) {
    why = valid.error();
  } else {
    return {read, ""};
  }
  // The ending is appended, not swapped, so settings.json becomes settings.json.broken in the same
  // folder.
  std::filesystem::path kept = path;
  kept += ".broken";
  // The rename must come before the defaults are written to the same path, or they would replace
  // the content the player may want to repair. An earlier .broken file is replaced.
  std::filesystem::rename(path, kept, ignored);
  std::string problem = "settings.json at ";
  problem += path_text(path);
  problem += " was broken (";
  problem += why;
  problem += "), so the defaults are used";
  // The rename cleared or set the error code anew, so this tests the rename alone and not the
  // earlier existence check.
  if (!ignored) problem += "; the broken file is kept as " + path_text(kept);
  // A failed write only lengthens the message; the defaults still apply to this run.
  if (Status written = write_player_settings(path, defaults); !written) problem += "; " + written.error();
  return {defaults, problem};
}

// The temporary file lies beside the target, so putting it in place never has to cross file
// systems.
Status write_player_settings(const std::filesystem::path& path, const Player_settings& settings) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  std::error_code ignored;
  // A temporary left by a crash would stop every later write.
  std::filesystem::remove(temporary, ignored);
  const std::string json_text = json::write(settings);
  // The view does not own its text, so json_text has to live until replace_file returns.
  const std::array<std::string_view, 1> parts{json_text};
  if (auto replaced = platform::replace_file(path, temporary, parts); !replaced) {
    std::string text = "settings.json could not be written at ";
    text += path_text(path);
    text += ": ";
    text += replaced.error();
    return error(text);
  }
  return {};
}

}  // namespace kavro
