// The names of saves: which are allowed, and the names of a game's autosave slots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "simulation/base/status.h"
#include "simulation/game/game_state.h"

namespace kavro {

// Fails with "invalid save name" unless `name` is 1 to 64 letters, digits, spaces and - _ . ( )
// that neither starts with a dot or space nor ends with one, and is not one of Windows' device
// names (CON, PRN, AUX, NUL, COM0-9, LPT0-9, with any ending): such a name is a plain file name on
// every system, so it cannot leave the saves folder or name something else.
[[nodiscard]] Status check_save_name(std::string_view name);

// Fails with "this name is kept for autosaves" for a name an autosave could have ("autosave-",
// in any letter case, and more): a manual save under it would be overwritten by that game's
// autosave, or would overwrite it.
[[nodiscard]] Status check_manual_save_name(std::string_view name);

// The file of the save `name` inside the saves folder.
std::string save_file_name(std::string_view name);

// Autosaves keep the last three months of a game: one slot per month, used in turn.
inline constexpr std::int64_t autosave_slots = 3;

// A new game's id, which names its autosave slots: drawn afresh, never 0 (which means none).
std::int64_t new_game_id();

// The name of the autosave slot of the game's current month.
std::string autosave_name(const Game_state& game);
// Its file.
std::string autosave_file_name(const Game_state& game);

// The game id an autosave's name holds ("autosave-1f-2" holds 0x1f), or none for another name.
std::optional<std::int64_t> autosave_game_id(std::string_view name);

// Removes the autosaves of every game but the newest `kept_games` (by their newest autosave
// file), always keeping `current_game`'s. Best effort: a file that cannot be removed stays.
void prune_autosaves(const std::filesystem::path& saves_folder, std::int64_t kept_games, std::int64_t current_game);

}  // namespace kavro
