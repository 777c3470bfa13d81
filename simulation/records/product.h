// The offer records: the company's Product and the Offer it puts on the market.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "simulation/base/field.h"

namespace kavro {

// The company's product.
struct Product {
  std::int64_t Id = 0;                   ///< not used by any phase
  std::string Name;                      ///< not used by any phase
  float Weight = 0;                      ///< not used by any phase
  float Material_use = 0;                ///< units of material per unit of product
  float Material_quality = 0;            ///< copied each month from the decisions
  float Skill_factor = 0;                ///< mean skill of the production employees
  float Quality_development_factor = 0;  ///< accumulated quality development
  float Quality_factor = 0;              ///< the product's quality, recomputed each month
  float Ecology_factor = 0;              ///< the product's ecology, recomputed each month
  float Coolness_factor = 0;             ///< the product's coolness; never changed
  std::int64_t Durabilty = 0;            ///< months a sold unit lasts

  // Sets material quality, skill factor, the accumulated quality development and the quality.
  void calculate_quality(float material_quality, float average_skill, float quality_development_investment);
  // Sets the ecology factor from the share of ecological energy.
  void calculate_ecology(float percentage_of_ecological_energy);

  static constexpr auto fields() {
    using R = Product;
    return std::tuple{Field{"Id", &R::Id},
                      Field{"Name", &R::Name},
                      Field{"Weight", &R::Weight},
                      Field{"Material_use", &R::Material_use},
                      Field{"Material_quality", &R::Material_quality},
                      Field{"Skill_factor", &R::Skill_factor},
                      Field{"Quality_development_factor", &R::Quality_development_factor},
                      Field{"Quality_factor", &R::Quality_factor},
                      Field{"Ecology_factor", &R::Ecology_factor},
                      Field{"Coolness_factor", &R::Coolness_factor},
                      Field{"Durabilty", &R::Durabilty}};
  }
  friend bool operator==(const Product&, const Product&) = default;
};

// What a company puts on the market.
struct Offer {
  ::kavro::Product Product;      ///< the product
  float Price = 0;               ///< unit price customers pay
  float Marketing_quantity = 0;  ///< configured quantity of marketing; not used by any phase
  float Marketing_strength = 0;  ///< recomputed each month from marketing budget and staff

  static constexpr auto fields() {
    using R = Offer;
    return std::tuple{Field{"Product", &R::Product}, Field{"Price", &R::Price},
                      Field{"Marketing_quantity", &R::Marketing_quantity},
                      Field{"Marketing_strength", &R::Marketing_strength}};
  }
  friend bool operator==(const Offer&, const Offer&) = default;
};

}  // namespace kavro
