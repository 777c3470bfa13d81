// Running and undoing a month of the game with the snapshot that makes the month all or nothing.
#include "service/play/monthly_step.h"

#include <cstdio>
#include <new>
#include <utility>

namespace kavro {
namespace {

// Makes the game what the snapshot holds, its month-by-month lists cut back; the month after is
// lost, so the snapshot can no longer be gone back to.
void put_back(Game_with_undo state) {
  hand_back_history(state.game, state.step_snapshot.game, state.step_snapshot.history);
  std::swap(state.game, state.step_snapshot.game);
  state.step_snapshot_taken = false;
}

}  // namespace

std::expected<std::int64_t, std::string> trigger_month(Game_with_undo state) {
  for (const bool submitted : state.game.Decisions_submitted) {
    if (!submitted) return std::unexpected("not all companies' decisions have been submitted");
    std::fputs("decisions_loaded: true", stdout);
  }

  // Copy-assigning reuses the snapshot's storage: the customers' units are copied in place and the
  // profiles that never change are shared, not copied. From here on the month before is no longer
  // one to undo, whether this month runs or fails.
  // What a copy or a month cut short by a lack of memory leaves behind is not used again: it is
  // let go, which also hands its memory back.
  state.step_snapshot_taken = false;
  try {
    copy_all_but_history(state.game, state.step_snapshot.game, state.step_snapshot.history);
  } catch (const std::bad_alloc&) {
    state.step_snapshot = Month_snapshot{};
    return std::unexpected(out_of_memory);
  }
  state.step_snapshot_taken = true;
  // A month may run out of memory in any phase, half way through changing the game; the snapshot
  // puts all of it back, exactly as for a month that fails with an error text.
  Status stepped;
  bool cut_short = false;
  try {
    stepped = state.game.Simulate_step();
  } catch (const std::bad_alloc&) {
    stepped = error(out_of_memory);
    cut_short = true;
  }
  if (!stepped) {
    // The failed month is never gone back to, so the snapshot can hand its state over.
    put_back(state);
    if (cut_short) state.step_snapshot = Month_snapshot{};
    return std::unexpected(stepped.error());
  }
  return state.game.Step;
}

void prepare_snapshot(Game_with_undo state) {
  copy_all_but_history(state.game, state.step_snapshot.game, state.step_snapshot.history);
  state.step_snapshot_taken = false;
}

std::expected<std::int64_t, std::string> revert_month(Game_with_undo state) {
  if (!state.step_snapshot_taken || state.game.Step == state.step_snapshot.game.Step) {
    return std::unexpected("cannot go back to previous step");
  }
  // Only one month can be undone: what the swap leaves in the snapshot is never restored.
  put_back(state);
  return state.game.Step;
}

}  // namespace kavro
