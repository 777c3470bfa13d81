// Running and undoing a month of the game with the snapshot that makes the month all or nothing.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "simulation/game/game_state.h"
#include "simulation/game/month_history.h"

namespace kavro {

// The game just before its last month, but for the month-by-month lists, which that month only
// added to: they stay with the game and going back cuts them to their lengths, so taking the
// snapshot costs no more late in a long game than early.
struct Month_snapshot {
  Game_state game;          ///< the game before the month, its month-by-month lists empty
  History_lengths history;  ///< how long those lists were then
};

// The running game and the copy of it taken just before its last month.
struct Game_with_undo {
  Game_state& game;               ///< the running game
  Month_snapshot& step_snapshot;  ///< the game just before the last month
  bool& step_snapshot_taken;      ///< true while step_snapshot holds a month that can be undone
};

// Runs one month once every company has submitted its decisions, writing "decisions_loaded: true"
// for each submitted company up to the first one missing. A month that fails leaves the game
// exactly as it was before, also one that runs out of memory ("out of memory"); the month before
// can then no longer be undone. Returns the new Step.
[[nodiscard]] std::expected<std::int64_t, std::string> trigger_month(Game_with_undo state);

// Makes the snapshot a copy of a game just made or loaded, without making it a month to undo:
// the first month then copies into memory already mapped, as every later month does, instead
// of faulting in a second set of customers' units while the player waits.
void prepare_snapshot(Game_with_undo state);

// Puts the game back as it was before its last month, once. Returns the Step after going back.
[[nodiscard]] std::expected<std::int64_t, std::string> revert_month(Game_with_undo state);

}  // namespace kavro
