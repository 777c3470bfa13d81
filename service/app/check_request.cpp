// The common checks of the game service's queries.
#include "service/app/check_request.h"

namespace kavro {
namespace {

[[nodiscard]] Status check_loaded(bool game_loaded) {
  if (!game_loaded) return error("game hasn't loaded yet");
  return {};
}

[[nodiscard]] Status check_step(const Game_state& game, std::int64_t step) {
  if (step > game.Step) return error("this step hasn't been simulated yet");
  if (step < 0) return error("step cannot be less than 0");
  return {};
}

}  // namespace

Status check_company(bool game_loaded, const Game_state& game, std::int64_t company) {
  if (Status loaded = check_loaded(game_loaded); !loaded) return loaded;
  if (company < 0 || company >= static_cast<std::int64_t>(game.Companies.size())) return error("invalid company");
  return {};
}

Status check_request(bool game_loaded, const Game_state& game, std::int64_t company, std::int64_t step) {
  if (Status valid = check_company(game_loaded, game, company); !valid) return valid;
  return check_step(game, step);
}

Status check_market_request(bool game_loaded, const Game_state& game, std::int64_t step) {
  if (Status loaded = check_loaded(game_loaded); !loaded) return loaded;
  return check_step(game, step);
}

}  // namespace kavro
