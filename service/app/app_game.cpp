// App: a game from the new-game setup, and the market seen from outside (league table, shares,
// the market's research, the end of the game).
#include <utility>

#include "service/app/app.h"
#include "service/app/check_request.h"
#include "service/play/market_research.h"
#include "service/saves/save_names.h"
#include "service/setup/rules_settings.h"
#include "simulation/game/generation.h"
#include "simulation/game/league.h"
#include "simulation/game/market_size.h"
#include "simulation/rivals/roster.h"

namespace kavro {

std::expected<std::int64_t, std::string> App::Start_game(Game_setup setup) {
  Mutex_lock lock(mutex_);
  if (Status valid = check_game_setup(setup); !valid) return std::unexpected(valid.error());
  // The Settings screen's market size, scaled as kavro-batch scales it, so the companies' plants
  // meet the same demand at any size.
  const Sim_config sized = settings_.Market_size > 0 ? with_customers(config, settings_.Market_size) : config;
  if (Status valid = check_population_settings(sized); !valid) return std::unexpected(valid.error());
  if (setup.Seed == 0) setup.Seed = pick_seed();
  // A game from the setup plays by the Standard rules of the data folder's rules file, read
  // before the old game goes, so a broken file leaves the running game as it was.
  auto rules = load_rules(simulation_folder_);
  if (!rules) return std::unexpected(std::move(rules.error()));
  drop_game();
  auto made = make_game(setup, sized, *rules);
  if (!made) return std::unexpected(std::move(made.error()));
  made->Game_id = new_game_id();
  return take_game(std::move(*made));
}

std::expected<Game_setup, std::string> App::Get_game_setup() {
  Mutex_lock lock(mutex_);
  if (Status loaded = played_.check_loaded(); !loaded) return std::unexpected(loaded.error());
  return game().Setup;
}

std::expected<List<Rival>, std::string> App::Get_rivals() {
  Mutex_lock lock(mutex_);
  if (Status loaded = played_.check_loaded(); !loaded) return std::unexpected(loaded.error());
  return game().Rivals;
}

std::expected<List<League_row>, std::string> App::Get_league_table(std::int64_t step) {
  Mutex_lock lock(mutex_);
  if (Status valid = check_market_request(played_, step); !valid) return std::unexpected(valid.error());
  return league_table(game(), step);
}

std::expected<List<Market_share_series>, std::string> App::Get_market_share_history() {
  Mutex_lock lock(mutex_);
  if (Status loaded = played_.check_loaded(); !loaded) return std::unexpected(loaded.error());
  return market_share_history(game());
}

std::expected<Market_research, std::string> App::Get_market_research(std::int64_t company) {
  Mutex_lock lock(mutex_);
  if (Status valid = check_company(played_, company); !valid) return std::unexpected(valid.error());
  return market_research(game(), static_cast<std::size_t>(company));
}

std::expected<Game_result, std::string> App::Get_game_result() {
  Mutex_lock lock(mutex_);
  if (Status loaded = played_.check_loaded(); !loaded) return std::unexpected(loaded.error());
  return game_result(game());
}

}  // namespace kavro
