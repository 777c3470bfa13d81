// The consumer market of a month: one customer's purchase and the choice between offers.
#pragma once

#include <cstdint>
#include <span>

#include "simulation/records/customer.h"
#include "simulation/records/external_factors.h"
#include "simulation/records/list.h"
#include "simulation/records/product.h"
#include "simulation/records/reports.h"
#include "simulation/records/rules.h"

namespace kavro {

// One customer's month with the given offers: rates every offer in stock, chooses one with
// choose_product and buys up to its missing units while `stock` lasts. Adds its ratings,
// demand and units bought to `statistics` (sums, one element per offer) and lowers `stock`.
// The customer's units are expected to be worn out already.
Customer calculate_purchase(const List<Offer>& offers, float average_price, std::span<std::int64_t> stock,
                            List<Purchasing_statistics>& statistics, Customer customer,
                            const External_factors& factors);

// Rounds every factor to one decimal in place and returns the offer with the highest rounded
// factor that is not below `threshold`, a uniform draw among equal ones, or -1 when none is.
std::int64_t choose_product(List<float>& factors, float threshold);

// The appeal promotion adds to an offer's coolness under the rules: 0 under neutral ones.
float promotion_appeal(float promotion_strength, const Rules& rules);

// Drops the units that wear out this month and lowers the months left of the others.
void wear_out(Customer& customer);

}  // namespace kavro
