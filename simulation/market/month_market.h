// The market of a month as every customer meets it, built once from the companies' offers.
#pragma once

#include <span>
#include <vector>

#include "simulation/market/purchase_rules.h"
#include "simulation/records/company.h"
#include "simulation/records/external_factors.h"
#include "simulation/records/list.h"
#include "simulation/records/rules.h"

namespace kavro {

// The companies' offers as customers see them: promotion's appeal is added to the coolness.
std::vector<Offer> offers_as_seen(const List<Company>& companies, const Rules& rules);

// The market with those offers (one per company; a bankrupt company's offer is left out of the
// average price and merit) and the price level customers compare with this month.
struct Month_market {
  market::Market market;
  float price_level = 0;  ///< the level customers pay against; 0 when they compare with the average
};
Month_market month_market(const List<Company>& companies, std::span<const Offer> offers,
                          const External_factors& factors, const Rules& rules);

}  // namespace kavro
