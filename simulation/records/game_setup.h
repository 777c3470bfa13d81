// Game_setup and Rival: the settings a game was started with and the computer rivals it holds.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "simulation/base/field.h"

namespace kavro {

// The settings of the new-game panel. A game made without them (New_simulation) keeps this
// record all zero: no rivals, open-ended.
struct Game_setup {
  std::string Company_name;  ///< the player's company
  std::int64_t Rivals = 0;   ///< computer rivals, 0 to 7
  std::string Difficulty;    ///< the rivals' difficulty: "easy", "normal" or "hard"
  std::int64_t Length = 0;   ///< months the game lasts: 12, 24 or 48; 0 is open-ended
  std::int64_t Seed = 0;     ///< the game's random seed; 0 asks for one to be picked

  static constexpr auto fields() {
    using R = Game_setup;
    return std::tuple{Field{"Company_name", &R::Company_name}, Field{"Rivals", &R::Rivals},
                      Field{"Difficulty", &R::Difficulty}, Field{"Length", &R::Length}, Field{"Seed", &R::Seed}};
  }
  friend bool operator==(const Game_setup&, const Game_setup&) = default;
};

// A computer rival: which company it runs and how. Fixed when the game is made.
struct Rival {
  std::int64_t Company = 0;          ///< index of the company it runs
  std::string Character;             ///< "price_fighter", "quality_leader" or "all_rounder"
  std::string Difficulty;            ///< "easy", "normal" or "hard"
  std::int64_t Fallback_months = 0;  ///< months its own decisions were refused and its last accepted ones ran

  static constexpr auto fields() {
    using R = Rival;
    return std::tuple{Field{"Company", &R::Company}, Field{"Character", &R::Character},
                      Field{"Difficulty", &R::Difficulty}, Field{"Fallback_months", &R::Fallback_months}};
  }
  friend bool operator==(const Rival&, const Rival&) = default;
};

}  // namespace kavro
