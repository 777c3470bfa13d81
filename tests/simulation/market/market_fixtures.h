// Small customers and companies for the market and population tests.
#pragma once

#include <vector>

#include "simulation/market/population.h"
#include "simulation/records/company.h"
#include "simulation/records/customer.h"

namespace kavro::testing_market {

// A customer weighing every term with 1 and without loyalty.
inline Customer plain_customer(std::int64_t base_need, float threshold, std::int64_t companies = 1) {
  Customer c;
  c.Base_need = base_need;
  c.Quality_preference = c.Ecology_preference = c.Coolness_preference = 1;
  c.Price_preference = c.Bang_for_buck_preference = c.Durabilty_preference = 1;
  c.Purchashing_threshold = threshold;
  c.Owned_products = List<Owned_product>::empty_list();
  c.Satisfaction = List<Satisfaction>::empty_list();
  c.Loyalties = List<float>(std::vector<float>(static_cast<std::size_t>(companies), 0.0f));
  return c;
}

inline Company company(float price, std::int64_t stock, float quality = 1, std::int64_t durability = 1) {
  Company c;
  c.Offer.Price = price;
  c.Offer.Product.Quality_factor = quality;
  c.Offer.Product.Durabilty = durability;
  c.Items_in_storage = stock;
  return c;
}

inline Population population_of(std::int64_t count, const Customer& each) {
  const std::vector<Customer> customers(static_cast<std::size_t>(count), each);
  return Population(customers);
}

inline External_factors index_factors(float economic_index) {
  External_factors factors;
  factors.Economic_situation_index = economic_index;
  return factors;
}

}  // namespace kavro::testing_market
