// Running a month of a game with rivals: the rivals decide when the player is ready.
#include "service/play/month_with_rivals.h"

#include <new>
#include <vector>

#include "simulation/game/league.h"
#include "simulation/rivals/rival_month.h"

namespace kavro {
namespace {

// The rivals' submissions as they were before the call, to put back when the call fails.
struct Rival_submissions {
  std::vector<Decisionsold> decisions;
  std::vector<bool> submitted;
};

Rival_submissions keep_rival_submissions(const Game_state& game) {
  Rival_submissions kept;
  for (const Rival& rival : game.Rivals) {
    const auto company = static_cast<std::size_t>(rival.Company);
    kept.decisions.push_back(game.Current_decisions[company]);
    kept.submitted.push_back(game.Decisions_submitted[company]);
  }
  return kept;
}

void restore_rival_submissions(Game_state& game, const Rival_submissions& kept) {
  for (std::size_t i = 0; i < game.Rivals.size(); ++i) {
    const auto company = static_cast<std::size_t>(game.Rivals[i].Company);
    game.Current_decisions[company] = kept.decisions[i];
    game.Decisions_submitted[company] = kept.submitted[i];
  }
}

bool players_have_submitted(const Game_state& game) {
  for (std::size_t company = 0; company < game.Decisions_submitted.size(); ++company) {
    if (is_player_company(game, static_cast<std::int64_t>(company)) && !game.Decisions_submitted[company]) return false;
  }
  return true;
}

}  // namespace

std::expected<std::int64_t, std::string> trigger_month_with_rivals(Undoable_game& played) {
  Game_state& game = played.game();
  if (Status goes_on = check_game_goes_on(game); !goes_on) return std::unexpected(goes_on.error());
  if (game.Rivals.empty()) return played.run_month();
  if (!players_have_submitted(game)) return std::unexpected("not all companies' decisions have been submitted");

  // The rivals' deciding may run out of memory too; their submissions then go back as they were
  // (putting back numbers allocates nothing), and a month that ran is undone by run_month.
  Rival_submissions kept;
  try {
    kept = keep_rival_submissions(game);
  } catch (const std::bad_alloc&) {
    return std::unexpected(out_of_memory);
  }
  try {
    submit_rival_decisions(game, Rival_choice::own);
    const std::vector<Decisionsold> own = keep_rival_submissions(game).decisions;
    auto stepped = played.run_month();
    if (stepped) return stepped;

    submit_rival_decisions(game, Rival_choice::fallback);
    if (auto retried = played.run_month()) {
      // The snapshot holds the game before the month, so an undo takes these counts back too.
      for (std::size_t i = 0; i < game.Rivals.size(); ++i) {
        if (!(own[i] ==
              played.before_last_month().Current_decisions[static_cast<std::size_t>(game.Rivals[i].Company)])) {
          game.Rivals[i].Fallback_months += 1;
        }
      }
      return retried;
    }
    restore_rival_submissions(game, kept);
    return stepped;
  } catch (const std::bad_alloc&) {
    restore_rival_submissions(game, kept);
    return std::unexpected(out_of_memory);
  }
}

}  // namespace kavro
