// Builds a company's view of itself and of the market's published figures.
#include "simulation/rivals/rival_view.h"

#include <algorithm>
#include <limits>

#include "simulation/game/league.h"

namespace kavro {

// Copies what one company may know into a flat view, without changing the game. The company's own
// state comes first, then its last report and recent sales if it has any, then a scan of the other
// companies' offers, and last the published factors. Figures with no source yet keep the view's
// zero defaults, and has_last_month tells a real zero from a missing month.
Rival_view observe_company(const Game_state& game, std::int64_t company) {
  const Company& own = game.Companies[static_cast<std::size_t>(company)];
  Rival_view view;
  view.month = game.Step + 1;
  view.companies = static_cast<std::int64_t>(game.Companies.size());
  view.balance = own.Balance;
  view.stock = own.Items_in_storage;
  view.machines = static_cast<std::int64_t>(own.Machines.size());
  for (const Machine& machine : own.Machines) view.required_workers += machine.Required_workers;
  view.production_staff = static_cast<std::int64_t>(own.Production_personelle.size());
  view.marketing_staff = static_cast<std::int64_t>(own.Marketing_personelle.size());
  view.price = own.Offer.Price;
  view.quality = own.Offer.Product.Quality_factor;

  if (!own.Reports.empty()) {
    const Report& last = own.Reports.back();
    const Sales_statistics& sales = last.Sales_report.Company_sales_statistics;
    view.has_last_month = true;
    view.sold = sales.Products_sold;
    view.demand = sales.Product_demand;
    view.produced = last.Production_report.Products_produced;
    view.revenue = revenue_of(last);
    // The report holds expenses as a negative amount; the sign is turned so that they compare
    // directly with revenue.
    view.expenses = -last.Financial_Report.Total_expenses_before_tax;
    view.market_share = sales.Market_share;
    // Customers come back when their units wear out, so sales recur over a unit's life: their
    // mean over that span is what a month can expect.
    const auto span = static_cast<std::size_t>(std::clamp<std::int64_t>(own.Offer.Product.Durabilty, 1, 12));
    // A young company has fewer reports than the span: durability 6 with 4 reports averages those
    // 4. Neither bound can be 0 here, so the mean has a divisor of at least 1.
    const std::size_t months = std::min(span, own.Reports.size());
    double sold = 0;
    for (std::size_t m = own.Reports.size() - months; m < own.Reports.size(); ++m) {
      sold += static_cast<double>(own.Reports[m].Sales_report.Company_sales_statistics.Products_sold);
    }
    view.average_sold = sold / static_cast<double>(months);
  }
  if (!own.Decision_history.empty()) view.last_decisions = own.Decision_history.back();

  // The others' offers as customers saw them; before any month, the company's own offer.
  float price_sum = 0;
  std::int64_t others = 0;
  // Starts at the largest float so that the first offer seen replaces it.
  view.others_lowest_price = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < game.Companies.size(); ++i) {
    if (static_cast<std::int64_t>(i) == company) continue;
    const Offer& offer = game.Companies[i].Offer;
    price_sum += offer.Price;
    view.others_lowest_price = std::min(view.others_lowest_price, offer.Price);
    view.others_best_quality = std::max(view.others_best_quality, offer.Product.Quality_factor);
    ++others;
  }
  // Without another company the lowest price would still be the largest float and the average
  // would divide by 0, so the company's own figures stand in.
  if (others == 0) {
    view.others_average_price = view.price;
    view.others_lowest_price = view.price;
    view.others_best_quality = view.quality;
  } else {
    view.others_average_price = price_sum / static_cast<float>(others);
  }

  const External_factors& factors = game.External_factors;
  view.production_minimum_wage = factors.Production_minimum_wage;
  view.marketing_minimum_wage = factors.Marketing_minimum_wage;
  view.machine_price = factors.Machine_on_offer.Value;
  // A level of 0 makes market_price use the plain average, without a cap.
  view.price_level = factors.Price_level;
  view.machine_required_workers = factors.Machine_on_offer.Required_workers;
  return view;
}

}  // namespace kavro
