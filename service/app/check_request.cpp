// The common checks of the game service's queries.
#include "service/app/check_request.h"

namespace kavro {
namespace {

// A step passes from 0 up to and including the game's Step: with Step at 3, 0 to 3 pass and 4 is
// refused.
[[nodiscard]] Status check_step(const Game_state& game, std::int64_t step) {
  if (step > game.Step) return error("this step hasn't been simulated yet");
  if (step < 0) return error("step cannot be less than 0");
  return {};
}

}  // namespace

Status check_company(const Undoable_game& played, std::int64_t company) {
  if (Status loaded = played.check_loaded(); !loaded) return loaded;
  // Company numbers are indexes from 0, so with 4 companies 3 passes and 4 fails.
  if (company < 0 || company >= static_cast<std::int64_t>(played.game().Companies.size()))
    return error("invalid company");
  return {};
}

Status check_request(const Undoable_game& played, std::int64_t company, std::int64_t step) {
  // The company goes first because its check also makes sure a game is loaded before game() is
  // read for the step.
  if (Status valid = check_company(played, company); !valid) return valid;
  return check_step(played.game(), step);
}

Status check_market_request(const Undoable_game& played, std::int64_t step) {
  if (Status loaded = played.check_loaded(); !loaded) return loaded;
  return check_step(played.game(), step);
}

}  // namespace kavro
