// Fixed player strategies: each but "change nothing" keeps the company staffed like "steady" and
// moves one lever (or one plan), so a batch of games shows what that lever does.
#include "batch/player_strategies.h"

#include <algorithm>
#include <array>

#include "simulation/rivals/strategy.h"

namespace kavro {
namespace {

constexpr std::array<std::string_view, 10> names{
    "change-nothing", "steady",        "price-cut",       "promotion",          "heavy-promotion",
    "better-material", "quality-first", "expand-capacity", "reckless-borrowing", "all-round"};

// The promotion budget of "promotion" a month; "heavy promotion" spends twice as much.
constexpr float promotion_budget = 100000;

// What every strategy but "change nothing" does: staff the machines, pay the minimum wage, ask
// the current price, and make about what sells: next month's output is last month's sales less
// the stock beyond one month of sales, the hours scaled to it.
Decisionsold staffed(const Rival_view& view) {
  Decisionsold d = idle_decisions(view);
  d.New_hires_in_production = std::clamp<std::int64_t>(view.required_workers - view.production_staff, 0, 30);
  d.New_hires_in_marketing = std::clamp<std::int64_t>(5 - view.marketing_staff, 0, 5);
  if (view.has_last_month && view.produced > 0 && view.last_decisions) {
    const double hours = view.last_decisions->Working_hours_for_production;
    const double full_output = static_cast<double>(view.produced) * 8.0 / std::max(hours, 1.0);
    const double wanted = 2.0 * static_cast<double>(view.sold) - static_cast<double>(view.stock);
    d.Working_hours_for_production = static_cast<float>(std::clamp(8.0 * wanted / full_output, 1.0, 8.0));
  }
  return d;
}

}  // namespace

std::span<const std::string_view> player_strategy_names() { return names; }

std::optional<Decisionsold> decide_player_month(std::string_view strategy, const Rival_view& view) {
  if (strategy == "change-nothing") return idle_decisions(view);
  Decisionsold d = staffed(view);
  const float market_price = view.others_average_price > 0 ? view.others_average_price : view.price;
  if (strategy == "steady") {
  } else if (strategy == "price-cut") {
    d.Selling_price = std::max(0.8f * market_price, rival_lowest_price);
  } else if (strategy == "promotion") {
    d.Marketing = promotion_budget;
  } else if (strategy == "heavy-promotion") {
    d.Marketing = 2 * promotion_budget;
  } else if (strategy == "better-material") {
    d.Material_quality = 3;
  } else if (strategy == "quality-first") {
    d.Material_quality = 3;
    d.Quality_development_investment = 100000;
    d.Selling_price = 1.1f * market_price;
  } else if (strategy == "expand-capacity") {
    d.Purchase_of_machines = view.month < 6 ? 1 : 0;
    d.New_hires_in_production += d.Purchase_of_machines * view.machine_required_workers;
  } else if (strategy == "reckless-borrowing") {
    d.Increase_of_loans = 1000000;
    d.Marketing = 2000000;
    d.Purchase_of_machines = 1;
    d.Base_pay_for_production *= 2;
    d.Base_pay_for_marketing *= 2;
  } else if (strategy == "all-round") {
    d.Selling_price = 0.95f * market_price;
    d.Marketing = promotion_budget;
    d.Quality_development_investment = 50000;
  } else {
    return std::nullopt;
  }
  return d;
}

}  // namespace kavro
