// Fixed player strategies: each keeps the company staffed and changes one lever, so a batch of
// games shows what that lever does.
#include "batch/player_strategies.h"

#include <algorithm>
#include <array>

#include "simulation/rivals/strategy.h"

namespace kavro {
namespace {

constexpr std::array<std::string_view, 8> names{"change-nothing", "price-cut",       "promotion",
                                                "heavy-promotion", "quality-first", "expand-capacity",
                                                "reckless-borrowing", "all-round"};

// What every strategy but "change nothing" does: staff the machines, pay the minimum wage.
Decisionsold staffed(const Rival_view& view) {
  Decisionsold d = idle_decisions(view);
  d.New_hires_in_production = std::clamp<std::int64_t>(view.required_workers - view.production_staff, 0, 30);
  d.New_hires_in_marketing = std::clamp<std::int64_t>(5 - view.marketing_staff, 0, 5);
  return d;
}

}  // namespace

std::span<const std::string_view> player_strategy_names() { return names; }

std::optional<Decisionsold> decide_player_month(std::string_view strategy, const Rival_view& view) {
  if (strategy == "change-nothing") return idle_decisions(view);
  Decisionsold d = staffed(view);
  const float market_price = view.others_average_price > 0 ? view.others_average_price : view.price;
  if (strategy == "price-cut") {
    d.Selling_price = std::max(0.8f * market_price, rival_lowest_price);
  } else if (strategy == "promotion") {
    d.Marketing = 500000;
  } else if (strategy == "heavy-promotion") {
    d.Marketing = 1000000;
  } else if (strategy == "quality-first") {
    d.Material_quality = 3;
    d.Quality_development_investment = 200000;
    d.Selling_price = 1.1f * market_price;
  } else if (strategy == "expand-capacity") {
    d.Purchase_of_machines = view.month < 6 ? 1 : 0;
    d.New_hires_in_production += d.Purchase_of_machines * view.machine_required_workers;
  } else if (strategy == "reckless-borrowing") {
    d.Increase_of_loans = 2000000;
    d.Marketing = 2000000;
    d.Purchase_of_machines = 1;
    d.Base_pay_for_production *= 2;
    d.Base_pay_for_marketing *= 2;
  } else if (strategy == "all-round") {
    d.Selling_price = 0.95f * market_price;
    d.Marketing = 200000;
    d.Quality_development_investment = 50000;
  } else {
    return std::nullopt;
  }
  return d;
}

}  // namespace kavro
