// A rival's strategy: its month's decisions from what its company may observe.
#pragma once

#include <cstdint>

#include "simulation/records/decisions.h"
#include "simulation/records/game_setup.h"
#include "simulation/rivals/rival_view.h"

namespace kavro {

// Bounds every rival keeps, well inside what a month accepts.
inline constexpr std::int64_t rival_most_production_hires = 30;  ///< a month
inline constexpr std::int64_t rival_most_marketing_hires = 5;    ///< a month
inline constexpr float rival_most_raise = 0.02f;                 ///< a month, as a fraction
inline constexpr double rival_most_spending_share = 0.3;         ///< of its cash, all budgets together
inline constexpr float rival_lowest_price = 20.0f;

// The rival's decisions for the month `view` is of. Pure: its only randomness is a stream drawn
// from (game seed, company, month), so the same rival, view and seed give the same decisions on
// any thread.
Decisionsold decide_rival_month(const Rival& rival, const Rival_view& view, std::uint64_t game_seed);

// The price a company prices from: the others' average, but no more than a tenth above the price
// level customers remember when they remember one.
float market_price(const Rival_view& view);

// How a company that watches its market moves its price from its stock: 5 % cheaper while unsold
// units pile up (more than half a month's sales), 4 % dearer while it sold out with customers left
// wanting; 1 otherwise and before the first month.
float stock_price_step(const Rival_view& view);

// Whether last month showed the plant too small: demand outran output by a twentieth and the stock
// could not cover the sales.
bool short_of_output(const Rival_view& view);

// Decisions that every company can run in any month: standard hours, pay at the minimum wage,
// no spending. The last resort when a rival has nothing better to fall back to.
Decisionsold idle_decisions(const Rival_view& view);

}  // namespace kavro
