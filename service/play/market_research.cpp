// The Market window's figures.
#include "service/play/market_research.h"

#include <vector>

#include "simulation/base/random.h"

namespace kavro {
namespace {

// The offer's average points on each merit among the customers who rated it (found it in stock
// and within reach): the month's averages are over every customer, those who did not rate it
// adding 0.
Market_weights standing(const Sales_statistics& sales, const Customer_counts& counts, std::int64_t customers) {
  const std::int64_t rated = customers - counts.Sold_out - counts.Above_price;
  if (rated <= 0) return {};
  const auto per_rater = [&](float average) {
    return static_cast<float>(static_cast<double>(average) * static_cast<double>(customers) /
                              static_cast<double>(rated));
  };
  return {per_rater(sales.Avr_price_factor),    per_rater(sales.Avr_quality_factor),
          per_rater(sales.Avr_ecology_factor),  per_rater(sales.Avr_durability_factor),
          per_rater(sales.Avr_coolness_factor), per_rater(sales.Avr_bang_for_buck_factor)};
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
      offer.Standing = standing(sales, counts.Companies[k], counts.Customers);
    }
    research.Offers.push_back(std::move(offer));
  }
  if (company < game.Companies.size()) {
    const std::vector<double> prices = curve_prices(game.Companies[company].Offer.Price);
    research.Demand_curve = game.Population.demand_at_prices(
        game.Companies, company, prices, game.External_factors, game.Rules, demand_curve_customers,
        random::stream_seed(static_cast<std::uint64_t>(game.Seed), random::Purpose::market_research, game.Step,
                            company));
  }
  return research;
}

}  // namespace kavro
