// The game's month-by-month lists, which a month only adds to: every company's reports and
// decisions and the market's figures. A copy taken before a month leaves them out, so the copy
// costs the same in the game's hundredth month as in its first.
#pragma once

#include <cstddef>
#include <vector>

#include "simulation/game/game_state.h"

namespace kavro {

// How long one month-by-month list was, and whether it had ever been given storage (one that
// never had travels as null).
struct History_length {
  std::size_t size = 0;  ///< the number of months it held
  bool is_null = true;   ///< true while it had never been given storage
};

// How long a game's month-by-month lists were.
struct History_lengths {
  struct Of_company {
    History_length reports;    ///< Company::Reports
    History_length decisions;  ///< Company::Decision_history
  };
  std::vector<Of_company> companies;  ///< one per company, in company order
  History_length market;              ///< Game_state::Market_sales_statistics
};

// Makes `copy` the game, but with its month-by-month lists empty, and keeps their lengths in
// `lengths`. Throws std::bad_alloc when memory runs out; `game` is then unchanged (it lends its
// lists out only while it is copied).
void copy_all_but_history(Game_state& game, Game_state& copy, History_lengths& lengths);

// Makes `before`, which copy_all_but_history made from the game, the whole game as it was then:
// hands it `game`'s month-by-month lists cut back to `lengths`. The months since are lost, and
// `game` keeps its lists empty. Allocates nothing, so it cannot fail.
void hand_back_history(Game_state& game, Game_state& before, const History_lengths& lengths) noexcept;

}  // namespace kavro
