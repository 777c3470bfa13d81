// Game_state: the whole running game.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "simulation/base/field.h"
#include "simulation/base/status.h"
#include "simulation/market/population.h"
#include "simulation/records/company.h"
#include "simulation/records/decisions.h"
#include "simulation/records/external_factors.h"
#include "simulation/records/game_setup.h"
#include "simulation/records/list.h"
#include "simulation/records/reports.h"
#include "simulation/records/rules.h"
#include "simulation/records/sim_config.h"
#include "simulation/records/views.h"

namespace kavro {

// The whole game: population, companies, decisions and market history. Copying it is the
// snapshot before a month: the population shares its unchanging part (see Population).
struct Game_state {
  std::int64_t Step = 0;                           ///< last simulated month; -1 for a new game
  bool Step_simulated = false;                     ///< false while a month runs
  std::string Game_name;                           ///< name given when the game is made
  ::kavro::Population Population;                  ///< the consumers
  List<Company> Companies;                         ///< index = company number
  List<Decisionsold> Current_decisions;            ///< submitted decisions, one per company
  List<bool> Decisions_submitted;                  ///< per company: submitted since the last month
  List<Sales_statistics> Market_sales_statistics;  ///< the whole market's figures, one per month
  ::kavro::External_factors External_factors;      ///< the current macro-economic parameters
  // Internal: every month that failed to run, with why, in the order they failed. Kept with the
  // game, so a new game starts without any and undoing a month forgets the failures after it.
  List<Message> month_failures;
  Game_setup Setup;          ///< the settings the game was started with
  List<Rival> Rivals;        ///< the computer rivals, in company order
  ::kavro::Rules Rules;      ///< the rules every month of this game follows
  std::int64_t Seed = 0;     ///< every random stream of the game derives from it
  Sim_config Config;         ///< the settings the game was made with
  std::int64_t Game_id = 0;  ///< tells games apart (autosave slots); 0 for none
  unsigned workers = 0;      ///< the market's workers at once, 0: one per logical processor; never changes a month
  // Internal: the market's counts of the last month, for the Market window. Saved after the
  // customers' units (game_bytes.h), not in the field list: a save of an older format has none.
  Market_counts market_counts;

  // Everything of the game but the population, in order: what a save stores field by field.
  // The population is stored apart (its profiles come back from Seed and Config).
  static constexpr auto fields() {
    using R = Game_state;
    return std::tuple{Field{"Step", &R::Step},
                      Field{"Step_simulated", &R::Step_simulated},
                      Field{"Game_name", &R::Game_name},
                      Field{"Companies", &R::Companies},
                      Field{"Current_decisions", &R::Current_decisions},
                      Field{"Decisions_submitted", &R::Decisions_submitted},
                      Field{"Market_sales_statistics", &R::Market_sales_statistics},
                      Field{"External_factors", &R::External_factors},
                      Field{"Seed", &R::Seed},
                      Field{"Config", &R::Config},
                      Field{"Game_id", &R::Game_id},
                      Field{"month_failures", &R::month_failures},
                      Field{"Setup", &R::Setup},
                      Field{"Rivals", &R::Rivals},
                      Field{"Rules", &R::Rules}};
  }

  // Runs one month: every company, the market, then every company's report and books.
  [[nodiscard]] Status Simulate_step();
};

}  // namespace kavro
