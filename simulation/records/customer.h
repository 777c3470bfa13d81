// The consumer records: Customer, the units it owns and its satisfaction.
#pragma once

#include <cstdint>
#include <tuple>

#include "simulation/base/field.h"
#include "simulation/records/list.h"

namespace kavro {

// One unit of the product owned by a customer.
struct Owned_product {
  std::int64_t Id = 0;                   ///< index of the company that sold the unit
  std::int64_t Remaining_durabilty = 0;  ///< months of use left

  static constexpr auto fields() {
    return std::tuple{Field{"Id", &Owned_product::Id},
                      Field{"Remaining_durabilty", &Owned_product::Remaining_durabilty}};
  }
  friend bool operator==(const Owned_product&, const Owned_product&) = default;
};

// A customer's satisfaction with a product; nothing creates one yet.
struct Satisfaction {
  std::int64_t Product_id = 0;  ///< the product concerned
  float Decision_factor = 0;    ///< the decision factor that led to the purchase
  float Satisfaction = 0;       ///< the satisfaction

  static constexpr auto fields() {
    using R = ::kavro::Satisfaction;
    return std::tuple{Field{"Product_id", &R::Product_id}, Field{"Decision_factor", &R::Decision_factor},
                      Field{"Satisfaction", &R::Satisfaction}};
  }
  friend bool operator==(const ::kavro::Satisfaction&, const ::kavro::Satisfaction&) = default;
};

// One consumer, as a record; the population keeps its customers in a packed form.
struct Customer {
  std::int64_t Base_need = 0;                ///< units the customer wants to own at once
  List<Owned_product> Owned_products;        ///< the units it owns
  float Quality_preference = 0;              ///< weight of quality in the decision factor
  float Ecology_preference = 0;              ///< weight of ecology
  float Coolness_preference = 0;             ///< weight of coolness
  float Price_preference = 0;                ///< weight of the price advantage over the market average
  float Bang_for_buck_preference = 0;        ///< weight of quality per unit of price
  float Durabilty_preference = 0;            ///< weight of durability in the reported average only
  float Purchashing_threshold = 0;           ///< lowest rounded decision factor at which it buys
  List<::kavro::Satisfaction> Satisfaction;  ///< always empty
  float Brand_loyalty_factor = 0;            ///< weight of the loyalties; 0 for every customer
  List<float> Loyalties;                     ///< one weight per company; all 0

  static constexpr auto fields() {
    using R = Customer;
    return std::tuple{Field{"Base_need", &R::Base_need},
                      Field{"Owned_products", &R::Owned_products},
                      Field{"Quality_preference", &R::Quality_preference},
                      Field{"Ecology_preference", &R::Ecology_preference},
                      Field{"Coolness_preference", &R::Coolness_preference},
                      Field{"Price_preference", &R::Price_preference},
                      Field{"Bang_for_buck_preference", &R::Bang_for_buck_preference},
                      Field{"Durabilty_preference", &R::Durabilty_preference},
                      Field{"Purchashing_threshold", &R::Purchashing_threshold},
                      Field{"Satisfaction", &R::Satisfaction},
                      Field{"Brand_loyalty_factor", &R::Brand_loyalty_factor},
                      Field{"Loyalties", &R::Loyalties}};
  }
  friend bool operator==(const Customer&, const Customer&) = default;
};

}  // namespace kavro
