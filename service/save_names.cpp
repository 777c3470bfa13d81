// The names of saves: which are allowed, and the names of a game's autosave slots.
#include "service/save_names.h"

#include <cstdio>
#include <string>

#include "service/save_file.h"
#include "simulation/random.h"

namespace kavro {

namespace {

// Windows takes these names, with any ending, for devices rather than files.
bool is_device_name(std::string_view name) {
  // Only the part before the first dot counts, without trailing spaces and in capitals: "con
  // .tar.gz" gives "CON". A name without a dot is taken whole.
  std::string stem(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '0' && stem[3] <= '9';
}

}  // namespace

Status check_save_name(std::string_view name) {
  const auto allowed = [](char c) {
    // Path separators, colons and bytes outside ASCII are not in this list, so a name cannot point
    // into another folder.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
           c == '_' || c == '.' || c == '(' || c == ')';
  };
  const auto edge = [](char c) { return c == '.' || c == ' '; };
  // The empty check comes first because front() and back() need at least one character.
  if (name.empty() || name.size() > 64 || edge(name.front()) || edge(name.back())) return error("invalid save name");
  for (const char c : name) {
    if (!allowed(c)) return error("invalid save name");
  }
  if (is_device_name(name)) return error("invalid save name");
  return {};
}

std::string save_file_name(std::string_view name) { return std::string(name) + std::string(save_extension); }

// Setting the lowest bit keeps the id from ever being 0: a seed of 6 becomes 7, and 7 stays 7.
std::int64_t new_game_id() { return static_cast<std::int64_t>(random::fresh_seed() | 1); }

std::string autosave_name(const Game_state& game) {
  char id[24];
  std::snprintf(id, sizeof id, "%llx", static_cast<unsigned long long>(game.Game_id));
  // The second remainder keeps the slot in range for a negative Step too. With three slots, Step 7
  // gives slot 2, and Step -1 gives -1, then 2, then slot 3.
  const std::int64_t slot = ((game.Step % autosave_slots) + autosave_slots) % autosave_slots + 1;
  return "autosave-" + std::string(id) + "-" + std::to_string(slot);
}

std::string autosave_file_name(const Game_state& game) { return save_file_name(autosave_name(game)); }

}  // namespace kavro
