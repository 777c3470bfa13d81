// Undoable_game: running, undoing and replacing the game with the snapshot that makes a month all
// or nothing.
#include "service/play/undoable_game.h"

#include <cstdio>
#include <new>

namespace kavro {

Status Undoable_game::check_loaded() const {
  if (!loaded_) return error("game hasn't loaded yet");
  return {};
}

void Undoable_game::clear() {
  game_ = Game_state{};
  snapshot_ = Month_snapshot{};
  snapshot_taken_ = false;
  loaded_ = false;
}

void Undoable_game::replace(Game_state next) {
  game_ = std::move(next);
  copy_all_but_history(game_, snapshot_.game, snapshot_.history);
  snapshot_taken_ = false;
  loaded_ = true;
}

std::expected<std::int64_t, std::string> Undoable_game::run_month() {
  for (const bool submitted : game_.Decisions_submitted) {
    if (!submitted) return std::unexpected("not all companies' decisions have been submitted");
    std::fputs("decisions_loaded: true", stdout);
  }

  // Copy-assigning reuses the snapshot's storage: the customers' units are copied in place and the
  // profiles that never change are shared, not copied. From here on the month before is no longer
  // one to undo, whether this month runs or fails.
  // What a copy or a month cut short by a lack of memory leaves behind is not used again: it is
  // let go, which also hands its memory back.
  snapshot_taken_ = false;
  try {
    copy_all_but_history(game_, snapshot_.game, snapshot_.history);
  } catch (const std::bad_alloc&) {
    snapshot_ = Month_snapshot{};
    return std::unexpected(out_of_memory);
  }
  snapshot_taken_ = true;
  // A month may run out of memory in any phase, half way through changing the game; the snapshot
  // puts all of it back, exactly as for a month that fails with an error text.
  Status stepped;
  bool cut_short = false;
  try {
    stepped = game_.Simulate_step();
  } catch (const std::bad_alloc&) {
    stepped = error(out_of_memory);
    cut_short = true;
  }
  if (!stepped) {
    // The failed month is never gone back to, so the snapshot can hand its state over.
    put_back();
    if (cut_short) snapshot_ = Month_snapshot{};
    return std::unexpected(stepped.error());
  }
  return game_.Step;
}

std::expected<std::int64_t, std::string> Undoable_game::undo_month() {
  if (!snapshot_taken_ || game_.Step == snapshot_.game.Step) return std::unexpected("cannot go back to previous step");
  // Only one month can be undone: what the swap leaves in the snapshot is never restored.
  put_back();
  return game_.Step;
}

void Undoable_game::put_back() {
  hand_back_history(game_, snapshot_.game, snapshot_.history);
  std::swap(game_, snapshot_.game);
  snapshot_taken_ = false;
}

}  // namespace kavro
