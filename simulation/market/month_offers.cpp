// The month's offers as the market sees them.
#include "simulation/market/month_offers.h"

#include <span>

#include "simulation/market/economy.h"

namespace kavro {

Month_offers month_offers(const List<Company>& companies, float last_price_level, const Rules& rules) {
  Month_offers month;
  month.offers.reserve(companies.size());
  month.stock.resize(companies.size());
  std::vector<Offer> offers_in_market;  // for the average price and merit: a bankrupt company's is gone
  for (std::size_t k = 0; k < companies.size(); ++k) {
    month.offers.push_back(companies[k].Offer);
    month.offers.back().Product.Coolness_factor += promotion_appeal(companies[k].Offer.Marketing_strength, rules);
    // A bankrupt company sells nothing more: without stock it is not rated.
    month.stock[k] = companies[k].Bankrupt ? 0 : companies[k].Items_in_storage;
    if (!companies[k].Bankrupt) offers_in_market.push_back(month.offers.back());
  }
  const std::span<const Offer> priced = offers_in_market.empty() ? month.offers : offers_in_market;
  month.average_price = market::average_price(priced);
  market::Customer_terms& pay = month.pay;
  if (market::remembers_price_level(rules)) {
    pay.price_level = market::remembered_price_level(last_price_level, month.average_price, rules);
  }
  if (rules.Price_tolerance > 0) {
    pay.price_level = pay.price_level > 0 ? pay.price_level : month.average_price;
    pay.mean_merit = market::mean_merit(priced);
    pay.tolerance = rules.Price_tolerance;
    pay.worth_elasticity = rules.Worth_elasticity;
  }
  pay.brand_taste = rules.Brand_taste;
  return month;
}

}  // namespace kavro
