// What a company may observe before deciding its month: its own state and reports, and the
// market's published figures of the last month.
#pragma once

#include <cstdint>
#include <optional>

#include "simulation/game/game_state.h"
#include "simulation/records/decisions.h"

namespace kavro {

struct Rival_view {
  std::int64_t month = 0;      ///< the month being decided
  std::int64_t companies = 0;  ///< companies in the market

  // The company as it stands.
  double balance = 0;
  std::int64_t stock = 0;
  std::int64_t machines = 0;
  std::int64_t required_workers = 0;  ///< workers its machines need in all
  std::int64_t production_staff = 0;
  std::int64_t marketing_staff = 0;
  float price = 0;    ///< the price customers pay now
  float quality = 0;  ///< the product's quality factor now

  // Its last month; all zero before the first.
  bool has_last_month = false;
  std::int64_t sold = 0;
  double average_sold = 0;  ///< a month's sales over as many months as a unit lasts (1 to 12)
  std::int64_t demand = 0;
  std::int64_t produced = 0;
  double revenue = 0;
  double expenses = 0;  ///< the month's expenses before tax, as a positive amount
  float market_share = 0;
  std::optional<Decisionsold> last_decisions;

  // The other companies' published figures of the last month (this company's own before the first).
  float others_average_price = 0;
  float price_level = 0;  ///< the price level customers remembered last month; 0 when they remember none
  float others_lowest_price = 0;
  float others_best_quality = 0;

  // The month's factors, published to everyone.
  float production_minimum_wage = 0;
  float marketing_minimum_wage = 0;
  float machine_price = 0;
  std::int64_t machine_required_workers = 0;  ///< workers a machine on offer needs
};

// The view of company `company` of the game before its next month.
Rival_view observe_company(const Game_state& game, std::int64_t company);

}  // namespace kavro
