// Fixed player strategies: each but "change nothing" runs the company as "steady" does and moves
// one lever (or follows one plan), so a batch of games shows what that lever does.
#include "batch/player_strategies.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "batch/player_policy.h"
#include "simulation/rivals/strategy.h"

namespace kavro {
namespace {

constexpr std::array<std::string_view, 10> names{
    "change-nothing",  "steady",        "price-cut",       "promotion",          "heavy-promotion",
    "better-material", "quality-first", "expand-capacity", "reckless-borrowing", "all-round"};

// The promotion budget of "promotion" a month; "heavy promotion" spends twice as much.
constexpr float promotion_budget = 300000;

// The most hours a day a plan works its line.
constexpr double full_hours = 8.0;

// Whether last month sold (all but) every unit it had: sales stop at the stock, so the demand
// counted then is barely above the sales and cannot show how far it reached.
bool sold_out(const Rival_view& view) { return view.has_last_month && 20 * view.stock < view.sold; }

// Whether only another machine would make more: last month sold out at full hours, or fell short
// of output as the rivals judge it.
bool plant_too_small(const Rival_view& view) {
  const bool full = view.last_decisions && view.last_decisions->Working_hours_for_production >= full_hours;
  return (sold_out(view) && full) || short_of_output(view);
}

// A plan that grows its plant buys a machine a month while the plant is too small and its cash
// holds five times the price, up to `most` machines.
std::int64_t machines_to_buy(const Rival_view& view, double most) {
  if (static_cast<double>(view.machines) >= most || !plant_too_small(view)) return 0;
  return view.balance > 5.0 * view.machine_price ? 1 : 0;
}

// The most machines of a plan that grows its plant. "quality-first" bets on its product rather
// than its plant and grows by two machines at most: a plant as large as the all-rounder's would
// sell its far better product to every customer it can make units for and win every game.
constexpr double most_machines = 10;
constexpr double quality_first_machines = 7;

// A budget as a share of last month's revenue, as the rivals set theirs; before the first month,
// that share of the starting cash.
float budget_share(const Rival_view& view, double share) {
  return static_cast<float>(share * std::max(view.has_last_month ? view.revenue : view.balance, 0.0));
}

// The price it asked last month; 0 before the first.
float last_price(const Rival_view& view) { return view.last_decisions ? view.last_decisions->Selling_price : 0.0f; }

// Daily hours of production that make about what sells: a tenth more than the mean sales over a
// unit's life (customers come back when their units wear out), or half more than last month's
// sales after selling out (sales stop at the stock, so a sell-out hides how far demand reached),
// less the stock. Staff whose hours rise sharply are far more motivated for that month and would
// make far more, so the hours at most double in a month; never below half an hour.
float production_hours(const Rival_view& view) {
  if (!view.has_last_month || view.produced <= 0 || !view.last_decisions) return 8.0f;
  const double hours = view.last_decisions->Working_hours_for_production;
  const double output_per_hour = static_cast<double>(view.produced) / std::max(hours, 1.0);
  const auto sales = static_cast<double>(std::max(view.sold, view.demand));
  const double wanted = (sold_out(view) ? 1.5 * sales : 1.1 * view.average_sold) - static_cast<double>(view.stock);
  const double aimed = wanted / output_per_hour;
  if (!std::isfinite(aimed)) return 8.0f;
  return static_cast<float>(std::clamp(aimed, 0.5, std::min(full_hours, 2.0 * hours)));
}

// What every strategy but "change nothing" does: keep the plant it has and its machines staffed,
// pay the minimum wage, ask the market's average price, make about what sells and take a third of
// its energy from clean sources, as the market's all-rounder does. Customers weigh clean energy
// heavily: a company without any is only their last choice, and no other lever would then show.
Decisionsold steady(const Rival_view& view) {
  Decisionsold d = idle_decisions(view);
  d.Selling_price = std::max(market_price(view), rival_lowest_price);
  d.New_hires_in_marketing = std::clamp<std::int64_t>(5 - view.marketing_staff, 0, 5);
  d.Working_hours_for_production = production_hours(view);
  d.Percentage_of_ecological_energy = 35;
  return d;
}

// A policy's month: "steady" with every lever set by the policy.
Decisionsold policy_month(const Player_policy& policy, const Rival_view& view) {
  Decisionsold d = steady(view);
  d.Selling_price = std::max(d.Selling_price * policy.price, rival_lowest_price);
  if (view.has_last_month && view.stock > view.sold / 2)
    d.Selling_price = std::max(d.Selling_price * policy.stock_cut, rival_lowest_price);
  d.Marketing = budget_share(view, policy.promotion);
  d.Quality_development_investment = budget_share(view, policy.development);
  d.Investment_in_production_training = policy.training;
  if (policy.hours > 0) d.Working_hours_for_production = policy.hours;
  d.Increase_of_loans = policy.borrowing;
  d.Material_quality = policy.material;
  d.Percentage_of_ecological_energy = policy.ecology;
  d.Purchase_of_machines = machines_to_buy(view, policy.machines);
  return d;
}

}  // namespace

std::span<const std::string_view> player_strategy_names() { return names; }

std::optional<Decisionsold> decide_player_month(std::string_view strategy, const Rival_view& view) {
  if (strategy == "change-nothing") return idle_decisions(view);
  Decisionsold d = steady(view);
  if (const auto policy = parse_policy(strategy)) {
    d = policy_month(*policy, view);
  } else if (strategy == "steady") {
  } else if (strategy == "price-cut") {
    d.Selling_price = std::max(0.8f * d.Selling_price, rival_lowest_price);
  } else if (strategy == "promotion") {
    d.Marketing = promotion_budget;
  } else if (strategy == "heavy-promotion") {
    d.Marketing = 2 * promotion_budget;
  } else if (strategy == "better-material") {
    d.Material_quality = 3;
  } else if (strategy == "quality-first") {
    // Like the quality leader among the rivals: the best material, development, clean energy and
    // a price above the market's that follows its stock (from last month's, so a product that sells
    // out month after month keeps getting dearer until it no longer does).
    d.Material_quality = 3;
    d.Quality_development_investment = budget_share(view, 0.06);
    d.Marketing = budget_share(view, 0.02);
    d.Percentage_of_ecological_energy = 60;
    d.Selling_price = std::max(1.1f * d.Selling_price, last_price(view)) * stock_price_step(view);
    d.Purchase_of_machines = machines_to_buy(view, quality_first_machines);
  } else if (strategy == "expand-capacity") {
    d.Purchase_of_machines = view.month < 6 ? 1 : 0;
  } else if (strategy == "reckless-borrowing") {
    d.Increase_of_loans = 1000000;
    d.Marketing = 2000000;
    d.Purchase_of_machines = 1;
    d.Base_pay_for_production *= 2;
    d.Base_pay_for_marketing *= 2;
  } else if (strategy == "all-round") {
    // Like the all-rounder among the rivals: the market's price, a share of the revenue for
    // promotion and development, some clean energy, a plant that grows with the sales.
    d.Marketing = budget_share(view, 0.03);
    d.Quality_development_investment = budget_share(view, 0.03);
    d.Purchase_of_machines = machines_to_buy(view, most_machines);
  } else {
    return std::nullopt;
  }
  // Workers for every machine, the new ones included.
  const std::int64_t needed = view.required_workers + d.Purchase_of_machines * view.machine_required_workers;
  d.New_hires_in_production = std::clamp<std::int64_t>(needed - view.production_staff, 0, 30);
  return d;
}

}  // namespace kavro
