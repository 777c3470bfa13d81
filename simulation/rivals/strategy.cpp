// A rival's month: price from the market's figures, budgets from its last revenue, staff for its
// machines, a machine more when demand outruns output; every figure kept within sound bounds.
#include "simulation/rivals/strategy.h"

#include <algorithm>
#include <cmath>

#include "simulation/base/random.h"
#include "simulation/rivals/characters.h"

namespace kavro {
namespace {

// How far above the price level customers remember a company prices from: the others' prices
// count, but not past what customers pay.
constexpr float most_over_price_level = 1.1f;

std::uint64_t mix(std::uint64_t x) {
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// The rival's own stream for one month, independent of the game's other streams and threads.
random::Stream month_stream(std::uint64_t game_seed, std::int64_t company, std::int64_t month) {
  std::uint64_t key = mix(game_seed + 0x9e3779b97f4a7c15ULL);
  key = mix(key ^ static_cast<std::uint64_t>(company));
  key = mix(key ^ static_cast<std::uint64_t>(month));
  return random::Stream(key);
}

// A factor within 1 ± jitter.
float vary(random::Stream& stream, float jitter) {
  return 1.0f + jitter * static_cast<float>(2.0 * stream.uniform01() - 1.0);
}

// A budget that is a number and not negative.
float sound_amount(double amount) {
  if (!(amount > 0)) return 0.0f;
  return static_cast<float>(std::min(amount, 1e9));
}

float asked_price(const Character_traits& character, const Difficulty_traits& difficulty, const Rival_view& view,
                  random::Stream& stream) {
  const float current =
      view.last_decisions && view.last_decisions->Selling_price > 0 ? view.last_decisions->Selling_price : view.price;
  // An easy rival looks at its price only now and then.
  if (view.has_last_month && view.month % difficulty.reprice_every != 0) return current;

  const float reference = market_price(view);
  float target = reference * character.price_vs_market;
  if (character.name == "price_fighter" && difficulty.machines_per_month > 1) {
    target = std::min(target, view.others_lowest_price * 0.98f);  // a hard fighter undercuts the cheapest
  }
  if (character.name == "all_rounder" && view.has_last_month && view.companies > 0) {
    // Follow its own share: cheaper when it falls short of an even split, dearer when ahead.
    const float fair_share = 100.0f / static_cast<float>(view.companies);
    if (view.market_share < 0.8f * fair_share) target = current * 0.96f;
    if (view.market_share > 1.2f * fair_share) target = current * 1.03f;
  }
  // A rival that watches its market (normal and hard) follows its stock: cheaper while unsold
  // units pile up, dearer while it sells out with customers left wanting.
  if (difficulty.machines_per_month > 0) target *= stock_price_step(view);
  target *= vary(stream, difficulty.jitter);
  // Never below what a unit cost last month (over the units made or sold, whichever is more: a
  // month that made little from stock has a high cost per unit made), nor far from the market;
  // but a rival sitting on more unsold units than it sold sells below cost rather than keep them.
  const std::int64_t units = std::max(view.produced, view.sold);
  if (view.has_last_month && units > 0 && view.stock <= view.sold) {
    target = std::max(target, static_cast<float>(view.expenses / static_cast<double>(units)) * 1.05f);
  }
  target = std::min(target, 3.0f * reference);
  return std::isfinite(target) ? std::max(target, rival_lowest_price) : std::max(view.price, rival_lowest_price);
}

// Machines to buy: when short of output, more than one only while far short.
std::int64_t machines_to_buy(const Character_traits& character, const Difficulty_traits& difficulty,
                             const Rival_view& view) {
  if (difficulty.machines_per_month == 0 || !short_of_output(view)) return 0;
  const double affordable = view.balance / (5.0 * std::max(1.0f, view.machine_price));
  const std::int64_t room = std::max<std::int64_t>(0, character.most_machines - view.machines);
  std::int64_t wanted = difficulty.machines_per_month;
  if (static_cast<double>(view.demand) < 1.5 * static_cast<double>(view.produced)) wanted = 1;
  return std::clamp<std::int64_t>(std::min<std::int64_t>(wanted, static_cast<std::int64_t>(affordable)), 0, room);
}

// How much harder it develops quality this month: a quality leader that no longer has the best
// product, or an all-rounder far behind the best, spends more to catch up.
double quality_push(const Character_traits& character, const Rival_view& view) {
  if (!view.has_last_month || view.others_best_quality <= 0) return 1.0;
  if (character.name == "quality_leader" && view.quality <= view.others_best_quality) return 1.6;
  if (character.name == "all_rounder" && view.quality < 0.8f * view.others_best_quality) return 1.3;
  return 1.0;
}

// Daily hours of production: enough to make what it expects to sell (last month's sales, a tenth
// more after selling out) less the stock it holds, from the output an hour gave last month, so a
// rival does not pile up units nobody buys. Between half an hour and 9 hours (a rival whose stock
// covers its sales all but stops its line instead of paying for units nobody buys), at most half more than last
// month's; an easy rival never notices and works 8.
float production_hours(const Difficulty_traits& difficulty, const Rival_view& view) {
  if (!view.has_last_month || difficulty.machines_per_month == 0 || view.produced <= 0) return 8.0f;
  const float last_hours = view.last_decisions ? view.last_decisions->Working_hours_for_production : 8.0f;
  const bool sold_out = view.stock == 0 && view.demand > view.sold;
  const double expected =
      sold_out ? 1.1 * static_cast<double>(std::max(view.demand, view.sold)) : static_cast<double>(view.sold);
  const double wanted = std::max(expected * 1.05 - static_cast<double>(view.stock), 0.0);
  const double hours = static_cast<double>(last_hours) * wanted / static_cast<double>(view.produced);
  const float planned = static_cast<float>(std::clamp(hours, 0.5, 9.0));
  return std::isfinite(planned) ? std::min(planned, 1.5f * std::max(last_hours, 2.0f)) : 8.0f;
}

}  // namespace

float market_price(const Rival_view& view) {
  const float average = view.others_average_price > 0 ? view.others_average_price : view.price;
  // Customers pay by the price level they remember, not by what the others ask: one company
  // asking far more than customers pay must not carry everybody's price out of their reach.
  return view.price_level > 0 ? std::min(average, most_over_price_level * view.price_level) : average;
}

float stock_price_step(const Rival_view& view) {
  if (!view.has_last_month) return 1.0f;
  if (view.stock > view.sold / 2) return 0.95f;
  if (view.stock == 0 && static_cast<double>(view.demand) > 1.05 * static_cast<double>(view.sold)) return 1.04f;
  return 1.0f;
}

bool short_of_output(const Rival_view& view) {
  return view.has_last_month && static_cast<double>(view.demand) > 1.05 * static_cast<double>(view.produced) &&
         view.stock < view.sold;
}

Decisionsold idle_decisions(const Rival_view& view) {
  Decisionsold decisions;
  decisions.Selling_price = std::max(view.price, rival_lowest_price);
  decisions.Material_quality = 1.0f;
  decisions.Working_hours_for_production = 8.0f;
  decisions.Working_hours_for_marketing = 8.0f;
  decisions.Base_pay_for_production = std::max(view.production_minimum_wage, 0.0f);
  decisions.Base_pay_for_marketing = std::max(view.marketing_minimum_wage, 0.0f);
  return decisions;
}

Decisionsold decide_rival_month(const Rival& rival, const Rival_view& view, std::uint64_t game_seed) {
  const Character_traits character = find_character(rival.Character).value_or(characters().back());
  const Difficulty_traits difficulty = find_difficulty(rival.Difficulty).value_or(difficulties()[1]);
  random::Stream stream = month_stream(game_seed, rival.Company, view.month);

  Decisionsold decisions = idle_decisions(view);
  decisions.Selling_price = asked_price(character, difficulty, view, stream);
  decisions.Material_quality = std::max(1.0f, character.material_quality + difficulty.material_bonus);
  decisions.Percentage_of_ecological_energy =
      std::clamp(character.ecological_energy * vary(stream, difficulty.jitter), 0.0f, 100.0f);

  // Budgets follow last month's revenue (before the first month, a small share of the cash),
  // and all of them together never take more than a share of the cash.
  const double cash = std::max(view.balance, 0.0);
  const double base = view.has_last_month ? std::max(view.revenue, 0.02 * cash) : 0.05 * cash;
  // A rival that lost money last month cuts its budgets by half until it earns again.
  const bool losing = view.has_last_month && view.revenue < view.expenses;
  const double scale = base * difficulty.budget_scale * (losing ? 0.5 : 1.0);
  double quality = scale * character.quality_share * quality_push(character, view) * vary(stream, difficulty.jitter);
  double ecology = scale * character.ecology_share * vary(stream, difficulty.jitter);
  double durability = scale * character.durability_share * vary(stream, difficulty.jitter);
  double marketing = scale * character.marketing_share * vary(stream, difficulty.jitter);
  const double spending = quality + ecology + durability + marketing;
  if (spending > rival_most_spending_share * cash) {
    const double cut = spending > 0 ? rival_most_spending_share * cash / spending : 0.0;
    quality *= cut;
    ecology *= cut;
    durability *= cut;
    marketing *= cut;
  }
  decisions.Quality_development_investment = sound_amount(quality);
  decisions.Ecological_production_investment = sound_amount(ecology);
  decisions.Durability_development_investment = sound_amount(durability);
  decisions.Marketing = sound_amount(marketing);

  decisions.Working_hours_for_production = production_hours(difficulty, view);
  decisions.Purchase_of_machines = machines_to_buy(character, difficulty, view);
  // Staff for every machine, the new ones included; turnover is made good the month after.
  const std::int64_t needed = view.required_workers + decisions.Purchase_of_machines * view.machine_required_workers;
  decisions.New_hires_in_production =
      std::clamp<std::int64_t>(needed - view.production_staff, 0, rival_most_production_hires);
  decisions.New_hires_in_marketing = std::clamp<std::int64_t>(5 - view.marketing_staff, 0, rival_most_marketing_hires);
  decisions.Base_pay_for_production = view.production_minimum_wage * (1.0f + difficulty.pay_above_minimum);
  decisions.Base_pay_for_marketing = view.marketing_minimum_wage * (1.0f + difficulty.pay_above_minimum);
  // A small raise once a year keeps pace with the new hires' pay.
  if (view.month % 12 == 11) {
    decisions.Raise_for_production_personelle = std::min(rival_most_raise, difficulty.pay_above_minimum / 5.0f + 0.01f);
    decisions.Raise_for_marketing_personelle = decisions.Raise_for_production_personelle;
  }
  decisions.Severance_for_production_personelle = view.production_minimum_wage / 12.0f;
  decisions.Severance_for_marketing_personelle = view.marketing_minimum_wage / 12.0f;

  decisions.Sales_projection = view.sold;
  decisions.Production_target = std::max(view.sold, view.demand);
  return decisions;
}

}  // namespace kavro
