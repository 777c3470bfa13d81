// The market of a month as every customer meets it.
#include "simulation/market/month_market.h"

#include "simulation/market/economy.h"

namespace kavro {

// Works on copies, so the companies keep their own coolness. Bankrupt companies stay in the list
// as well, because month_market pairs offers[k] with companies[k].
std::vector<Offer> offers_as_seen(const List<Company>& companies, const Rules& rules) {
  std::vector<Offer> offers;
  offers.reserve(companies.size());
  for (const Company& company : companies) {
    offers.push_back(company.Offer);
    offers.back().Product.Coolness_factor += promotion_appeal(company.Offer.Marketing_strength, rules);
  }
  return offers;
}

Month_market month_market(const List<Company>& companies, std::span<const Offer> offers,
                          const External_factors& factors, const Rules& rules) {
  std::vector<Offer> offers_in_market;  // for the average price and merit: a bankrupt company's is gone
  for (std::size_t k = 0; k < offers.size(); ++k) {
    if (!companies[k].Bankrupt) offers_in_market.push_back(offers[k]);
  }
  // When every company is bankrupt all offers count instead, because both means divide by the
  // number of offers priced.
  const std::span<const Offer> priced = offers_in_market.empty() ? offers : offers_in_market;
  const float average = market::average_price(priced);
  market::Customer_terms pay;
  if (market::remembers_price_level(rules)) {
    pay.price_level = market::remembered_price_level(factors.Price_level, average, rules);
  }
  if (rules.Price_tolerance > 0) {
    // Worth is scaled from the price level, so without a remembered one the average stands in.
    pay.price_level = pay.price_level > 0 ? pay.price_level : average;
    pay.mean_merit = market::mean_merit(priced);
    pay.tolerance = rules.Price_tolerance;
    pay.worth_elasticity = rules.Worth_elasticity;
  }
  pay.brand_taste = rules.Brand_taste;
  // The tolerance branch may have put the average into pay.price_level; the level returned is 0
  // unless the rules remember one.
  return {market::make_market(offers, average, factors.Economic_situation_index, pay),
          market::remembers_price_level(rules) ? pay.price_level : 0.0f};
}

}  // namespace kavro
