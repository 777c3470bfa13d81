// Sim_config: the simulation configuration read from sim_config.json.
#pragma once

#include <cstdint>
#include <tuple>

#include "simulation/base/field.h"
#include "simulation/records/company.h"

namespace kavro {

// The simulation configuration: the company template and how the population is drawn. Each
// preference is its bias plus its spread times a half-normal draw.
struct Sim_config {
  Company Default_company;                ///< template of every company of a new game
  std::int64_t Population_size = 0;       ///< number of customers
  std::int64_t Min_base_need = 0;         ///< lowest base need
  std::int64_t Max_base_need = 0;         ///< bound of the base need (exclusive)
  float Quality_bias = 0;                 ///< fixed part of Quality_preference
  float Quality_spread = 0;               ///< scale of its random part
  float Ecology_bias = 0;                 ///< fixed part of Ecology_preference
  float Ecology_spread = 0;               ///< scale of its random part
  float Coolness_bias = 0;                ///< fixed part of Coolness_preference
  float Coolness_spread = 0;              ///< scale of its random part
  float Price_bias = 0;                   ///< fixed part of Price_preference
  float Price_spread = 0;                 ///< scale of its random part
  float Bang_for_buck_bias = 0;           ///< fixed part of Bang_for_buck_preference
  float Bang_for_buck_spread = 0;         ///< scale of its random part
  float Durabilty_bias = 0;               ///< fixed part of Durabilty_preference
  float Durability_spread = 0;            ///< scale of its random part
  float Purchasing_threshold_bias = 0;    ///< fixed part of Purchashing_threshold
  float Purchasing_threshold_spread = 0;  ///< scale of its random part

  static constexpr auto fields() {
    using R = Sim_config;
    return std::tuple{Field{"Default_company", &R::Default_company},
                      Field{"Population_size", &R::Population_size},
                      Field{"Min_base_need", &R::Min_base_need},
                      Field{"Max_base_need", &R::Max_base_need},
                      Field{"Quality_bias", &R::Quality_bias},
                      Field{"Quality_spread", &R::Quality_spread},
                      Field{"Ecology_bias", &R::Ecology_bias},
                      Field{"Ecology_spread", &R::Ecology_spread},
                      Field{"Coolness_bias", &R::Coolness_bias},
                      Field{"Coolness_spread", &R::Coolness_spread},
                      Field{"Price_bias", &R::Price_bias},
                      Field{"Price_spread", &R::Price_spread},
                      Field{"Bang_for_buck_bias", &R::Bang_for_buck_bias},
                      Field{"Bang_for_buck_spread", &R::Bang_for_buck_spread},
                      Field{"Durabilty_bias", &R::Durabilty_bias},
                      Field{"Durability_spread", &R::Durability_spread},
                      Field{"Purchasing_threshold_bias", &R::Purchasing_threshold_bias},
                      Field{"Purchasing_threshold_spread", &R::Purchasing_threshold_spread}};
  }
  friend bool operator==(const Sim_config&, const Sim_config&) = default;
};

}  // namespace kavro
