// The names of saves: which are allowed, and the names of a game's autosave slots.
#include "service/saves/save_names.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

#include "service/saves/save_file.h"
#include "simulation/base/random.h"

namespace kavro {

namespace {

// Windows takes these names, with any ending, for devices rather than files.
bool is_device_name(std::string_view name) {
  // Only the part before the first dot counts, without its trailing spaces: "nul.tar.gz" is tested
  // as "NUL" and "con .txt" as "CON".
  std::string stem(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
  // The length must be exactly four, so "COM1" is refused while "COM" and "COM10" remain ordinary
  // names.
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '0' && stem[3] <= '9';
}

}  // namespace

Status check_save_name(std::string_view name) {
  const auto allowed = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
           c == '_' || c == '.' || c == '(' || c == ')';
  };
  const auto edge = [](char c) { return c == '.' || c == ' '; };
  // The empty test has to come first, since front() and back() are undefined on an empty view.
  if (name.empty() || name.size() > 64 || edge(name.front()) || edge(name.back())) return error("invalid save name");
  for (const char c : name) {
    if (!allowed(c)) return error("invalid save name");
  }
  if (is_device_name(name)) return error("invalid save name");
  return {};
}

// Applies the general rules first, then compares the start in lower case, because a file system
// that ignores case would put "Autosave-1f-2" and "autosave-1f-2" in the same file. The bare
// prefix is refused too; "autosave" without the dash passes.
Status check_manual_save_name(std::string_view name) {
  if (Status valid = check_save_name(name); !valid) return valid;
  constexpr std::string_view prefix = "autosave-";
  if (name.size() >= prefix.size()) {
    std::string start(name.substr(0, prefix.size()));
    for (char& c : start) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (start == prefix) return error("this name is kept for autosaves");
  }
  return {};
}

std::string save_file_name(std::string_view name) { return std::string(name) + std::string(save_extension); }

// Setting the lowest bit makes every id odd and so never 0. The cast may give a negative id, which
// autosave_name and autosave_game_id carry through unsigned hex unchanged.
std::int64_t new_game_id() { return static_cast<std::int64_t>(random::fresh_seed() | 1); }

std::string autosave_name(const Game_state& game) {
  char id[24];
  std::snprintf(id, sizeof id, "%llx", static_cast<unsigned long long>(game.Game_id));
  // The second remainder keeps a negative Step in range: -1 gives -1, then 2, then slot 3. Steps
  // 0, 1 and 2 give slots 1, 2 and 3, and step 3 reuses slot 1.
  const std::int64_t slot = ((game.Step % autosave_slots) + autosave_slots) % autosave_slots + 1;
  return "autosave-" + std::string(id) + "-" + std::to_string(slot);
}

std::string autosave_file_name(const Game_state& game) { return save_file_name(autosave_name(game)); }

// The inverse of autosave_name: whatever that function writes must be read back here as the same
// id, so the two change together.
std::optional<std::int64_t> autosave_game_id(std::string_view name) {
  constexpr std::string_view prefix = "autosave-";
  if (!name.starts_with(prefix)) return std::nullopt;
  const std::string_view rest = name.substr(prefix.size());
  const std::size_t dash = rest.rfind('-');
  if (dash == std::string_view::npos || dash == 0) return std::nullopt;
  std::uint64_t id = 0;
  // The whole text up to the dash must be hex digits; a stray character stops the parse early and
  // a value over 64 bits sets the error, and both mean another kind of name.
  const auto [end, problem] = std::from_chars(rest.data(), rest.data() + dash, id, 16);
  if (problem != std::errc{} || end != rest.data() + dash) return std::nullopt;
  const std::string_view slot = rest.substr(dash + 1);
  // A slot is a single digit from '1' to '3', so this test and the name's form hold only while
  // autosave_slots is at most 9.
  if (slot.size() != 1 || slot[0] < '1' || slot[0] > '0' + autosave_slots) return std::nullopt;
  return static_cast<std::int64_t>(id);
}

void prune_autosaves(const std::filesystem::path& saves_folder, std::int64_t kept_games, std::int64_t current_game) {
  struct Game_files {
    std::filesystem::file_time_type newest{};
    std::vector<std::filesystem::path> files;
  };
  std::map<std::int64_t, Game_files> games;
  std::error_code failed;
  // A folder that cannot be opened gives an empty iteration, so nothing is removed.
  for (const auto& entry : std::filesystem::directory_iterator(saves_folder, failed)) {
    const std::filesystem::path& path = entry.path();
    if (path.extension() != save_extension || !entry.is_regular_file(failed)) continue;
    const auto id = autosave_game_id(platform::path_text(path.stem()));
    if (!id) continue;
    Game_files& game = games[*id];
    game.newest = std::max(game.newest, entry.last_write_time(failed));
    game.files.push_back(path);
  }
  std::vector<std::pair<std::int64_t, Game_files*>> by_age;
  for (auto& [id, files] : games) by_age.emplace_back(id, &files);
  // The running game first, then the others newest first.
  std::ranges::sort(by_age, [&](const auto& a, const auto& b) {
    // Puts the running game at index 0, which the removal loop never reaches.
    if ((a.first == current_game) != (b.first == current_game)) return a.first == current_game;
    return a.second->newest > b.second->newest;
  });
  // At least 1 is skipped, so a kept_games of 0 or less still spares the first game and never
  // becomes a huge unsigned index. With 5 kept of 7 games, those at indexes 5 and 6 lose their
  // files.
  for (std::size_t i = static_cast<std::size_t>(std::max<std::int64_t>(kept_games, 1)); i < by_age.size(); ++i) {
    for (const std::filesystem::path& file : by_age[i].second->files) std::filesystem::remove(file, failed);
  }
}

}  // namespace kavro
