// The Market window's figures.
#include "service/play/market_research.h"

#include <algorithm>
#include <span>
#include <vector>

#include "simulation/base/random.h"
#include "simulation/company/company_month.h"
#include "simulation/market/month_offers.h"

namespace kavro {
namespace {

// An offer's merit over the average offer's: 1 for a merit no offer has.
float relative(float merit, float average) { return average > 0 ? merit / average : 1.0f; }

// Each offer against the market's average offer on every merit, as the market saw them: 1 is
// the average and above 1 is better, for the price cheaper (the average price over the offer's).
// The merits differ in kind and size, months of life beside a quality factor, so only a ratio
// puts them side by side. A free offer has no price to compare and stands at 0 on it. The
// average is over the offers still in the market.
std::vector<Market_weights> standings(std::span<const Offer> offers, const List<Company>& companies) {
  Market_weights average;
  std::int64_t in_market = 0;
  const auto value_for_money = [](const Offer& o) { return o.Price > 0 ? o.Product.Quality_factor / o.Price : 0.0f; };
  for (std::size_t k = 0; k < offers.size(); ++k) {
    if (companies[k].Bankrupt) continue;
    const Offer& o = offers[k];
    average.Price += o.Price;
    average.Quality += o.Product.Quality_factor;
    average.Ecology += o.Product.Ecology_factor;
    average.Durability += static_cast<float>(o.Product.Durabilty);
    average.Promotion += o.Product.Coolness_factor;
    average.Value_for_money += value_for_money(o);
    ++in_market;
  }
  if (in_market > 0) {
    const auto n = static_cast<float>(in_market);
    average = {average.Price / n,      average.Quality / n,   average.Ecology / n,
               average.Durability / n, average.Promotion / n, average.Value_for_money / n};
  }
  std::vector<Market_weights> standing;
  for (const Offer& o : offers) {
    standing.push_back({o.Price > 0 ? relative(average.Price, o.Price) : 0.0f,
                        relative(o.Product.Quality_factor, average.Quality),
                        relative(o.Product.Ecology_factor, average.Ecology),
                        relative(static_cast<float>(o.Product.Durabilty), average.Durability),
                        relative(o.Product.Coolness_factor, average.Promotion),
                        relative(value_for_money(o), average.Value_for_money)});
  }
  return standing;
}

// What each company will have on sale in the coming month if it makes as much as last month:
// its unsold stock, less what ages out, plus last month's output.
std::vector<std::int64_t> coming_stock(const List<Company>& companies, const Rules& rules) {
  std::vector<std::int64_t> stock;
  for (const Company& c : companies) {
    const std::int64_t made = c.Reports.empty() ? 0 : c.Reports.back().Production_report.Products_produced;
    stock.push_back(c.Items_in_storage - units_aged(c.Items_in_storage, rules) + std::max<std::int64_t>(made, 0));
  }
  return stock;
}

// Half to one and a half times the price, in tenths.
std::vector<double> curve_prices(double price) {
  std::vector<double> prices;
  for (int step = 5; step <= 15; ++step) prices.push_back(price * step / 10.0);
  return prices;
}

}  // namespace

Market_research market_research(const Game_state& game, std::size_t company) {
  Market_research research;
  const Market_counts& counts = game.market_counts;
  const bool counted = game.Step >= 0 && counts.Month == game.Step && counts.Companies.size() == game.Companies.size();
  research.Counted = counted;
  research.Month = game.Step;
  research.Customers = game.Population.size();
  research.Weights = game.Population.preference_means();
  if (counted) {
    research.Customers_unserved = counts.Customers_unserved;
    research.Units_unserved = counts.Units_unserved;
  }
  // The offers as the market saw them, promotion's appeal included, at the prices customers paid.
  Month_offers month = month_offers(game.Companies, game.External_factors.Price_level, game.Rules);
  if (counted) {
    for (std::size_t k = 0; k < game.Companies.size(); ++k) {
      if (!game.Companies[k].Reports.empty())
        month.offers[k].Price =
            static_cast<float>(game.Companies[k].Reports.back().Sales_report.Marketing_statistics.Price);
    }
  }
  const std::vector<Market_weights> standing = standings(month.offers, game.Companies);
  for (std::size_t k = 0; k < game.Companies.size(); ++k) {
    const Company& c = game.Companies[k];
    Offer_research offer;
    offer.Company = static_cast<std::int64_t>(k);
    offer.Name = c.Name;
    offer.Player = k == company;
    offer.Bankrupt = c.Bankrupt;
    offer.Price = c.Offer.Price;
    offer.Quality = c.Offer.Product.Quality_factor;
    if (counted && !c.Reports.empty()) {
      const Sales_statistics& sales = c.Reports.back().Sales_report.Company_sales_statistics;
      offer.Price = c.Reports.back().Sales_report.Marketing_statistics.Price;
      offer.Quality = c.Reports.back().Sales_report.Product_statistics.Quality;
      offer.Market_share = sales.Market_share;
      offer.Products_sold = sales.Products_sold;
      offer.Units_short = std::max<std::int64_t>(sales.Product_demand - sales.Products_sold, 0);
      offer.Customers = counts.Companies[k];
      offer.Standing = standing[k];
    }
    research.Offers.push_back(std::move(offer));
  }
  if (company < game.Companies.size()) {
    const std::vector<double> prices = curve_prices(game.Companies[company].Offer.Price);
    research.Demand_curve =
        game.Population.demand_at_prices(game.Companies, company, prices, coming_stock(game.Companies, game.Rules),
                                         game.External_factors, game.Rules, demand_curve_customers,
                                         random::stream_seed(static_cast<std::uint64_t>(game.Seed),
                                                             random::Purpose::market_research, game.Step, company),
                                         game.workers);
  }
  return research;
}

}  // namespace kavro
