// Undoable_game: the running game with the copy of it that makes a month all or nothing.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <utility>

#include "simulation/base/status.h"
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

// An `Undoable_game` owns the running game and the copy of it taken just before its last month:
// a month either happens completely or leaves the game as it was, and the last month can be
// undone once.
class Undoable_game {
 public:
  // No game yet.
  Undoable_game() = default;
  // Plays `game`. Its first month takes the snapshot into fresh memory: for games nobody waits
  // on, which need no second copy before their first month.
  explicit Undoable_game(Game_state game) : game_(std::move(game)), loaded_(true) {}

  // Whether a game has been made or loaded since the last `clear`.
  bool loaded() const { return loaded_; }
  // "game hasn't loaded yet" before the first game, else success.
  [[nodiscard]] Status check_loaded() const;

  // The running game; all zero until the first one.
  Game_state& game() { return game_; }
  const Game_state& game() const { return game_; }
  // The game as it was just before its last month (only meaningful right after a month ran),
  // without its month-by-month lists: its reports and past decisions are in `game()`.
  const Game_state& before_last_month() const { return snapshot_.game; }

  // Lets the game and its snapshot go, so that the next game never lives beside two populations
  // and an undo can never bring this one back.
  void clear();
  // Makes `next` the running game. Its snapshot is taken at once, without being a month to undo:
  // the first month then copies into memory already mapped, as every later month does, instead of
  // faulting in a second set of customers' units while the player waits.
  void replace(Game_state next);

  // Runs one month once every company has submitted its decisions, writing "decisions_loaded: true"
  // for each submitted company up to the first one missing. A month that fails leaves the game
  // exactly as it was before, also one that runs out of memory ("out of memory"); the month before
  // can then no longer be undone. Returns the new Step.
  [[nodiscard]] std::expected<std::int64_t, std::string> run_month();
  // Puts the game back as it was before its last month, once. Returns the Step after going back.
  [[nodiscard]] std::expected<std::int64_t, std::string> undo_month();

 private:
  // Makes the game what the snapshot holds, its month-by-month lists cut back; the month after is
  // lost, so the snapshot can no longer be gone back to.
  void put_back();

  Game_state game_;
  // The game just before the last month. Undoing swaps it back into `game_`, so after an undo or
  // a failed month it holds nothing to go back to.
  Month_snapshot snapshot_;
  bool snapshot_taken_ = false;  ///< true while snapshot_ holds a month that can be undone
  bool loaded_ = false;          ///< true once a game has been made or loaded
};

}  // namespace kavro
