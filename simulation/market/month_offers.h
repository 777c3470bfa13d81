// The month's offers as the market sees them: promotion's appeal added, the stock on sale and the
// price customers compare with.
#pragma once

#include <cstdint>
#include <vector>

#include "simulation/market/purchase_rules.h"
#include "simulation/records/company.h"
#include "simulation/records/list.h"
#include "simulation/records/product.h"
#include "simulation/records/rules.h"

namespace kavro {

// The offers and terms of a month's market, indexed like the company list.
struct Month_offers {
  std::vector<Offer> offers;        ///< each company's offer, promotion's appeal added to its coolness
  std::vector<std::int64_t> stock;  ///< units on sale; 0 for a bankrupt company
  float average_price = 0;          ///< over the offers still in the market (all of them when none is)
  market::Customer_terms pay;       ///< the price level and tolerance customers buy with
};

// The month's offers of `companies` under `rules`; `last_price_level` is the level customers
// remember from the month before.
Month_offers month_offers(const List<Company>& companies, float last_price_level, const Rules& rules);

}  // namespace kavro
