// Running a month of a game with rivals: the rivals decide when the player is ready.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "service/play/undoable_game.h"

namespace kavro {

// Runs the next month once the player's companies have submitted: first refuses a game that has
// ended, then lets every rival decide and runs the month. A rival's refused month never fails the
// player's: the month is run again with every rival on its last accepted decisions, and only an
// error that remains then is returned. A failed call leaves the game exactly as it was.
[[nodiscard]] std::expected<std::int64_t, std::string> trigger_month_with_rivals(Undoable_game& played);

}  // namespace kavro
