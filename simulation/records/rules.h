// Rules: the settings of a game's rules, kept with the game; neutral values give the plain month.
#pragma once

#include <cstdint>
#include <tuple>

#include "simulation/base/field.h"

namespace kavro {

// Highest skill training can reach. It holds in every game: without it, training compounds
// until output no longer fits a count and every later month fails.
inline constexpr float default_skill_ceiling = 5.0f;

// Quality development investment that raises a product's development factor by 1 in the plain game.
inline constexpr float plain_quality_development_cost = 1000000.0f;

// Every rule of the month that a game may switch on. The member initialisers are the neutral
// values: with them a month runs exactly as the plain game (apart from the skill ceiling, which
// every game keeps). The Standard set of a new game from the setup lives in a rules file.
struct Rules {
  float Skill_ceiling = default_skill_ceiling;  ///< no skill grows past this
  float Promotion_appeal = 0;                   ///< appeal added by promotion at e−1 times the reference strength
  float Promotion_reference = 1000000;          ///< promotion strength of one step of appeal's logarithm
  float Promotion_memory = 0;                   ///< share of last month's promotion strength still felt
  float Quality_development_cost = plain_quality_development_cost;  ///< investment per step of development
  float Material_quality_cost = 0;      ///< extra material price per unit and quality step above 1
  float Ecological_energy_cost = 0;     ///< extra cost per unit made with wholly ecological energy
  std::int64_t Product_lifetime = 0;    ///< months a unit lasts; 0 keeps the product's own
  float Interest_rate = 0;              ///< monthly interest on bank loans
  float Bridge_loan_interest_rate = 0;  ///< monthly interest on bridge loans
  double Credit_limit = 0;              ///< debts past this make a company bankrupt; 0 never
  double Starting_balance = 0;          ///< cash of every company of a new game; 0 keeps the template's
  float Material_price = 10;            ///< price of a unit of material
  float Starting_ownership = 0;         ///< share of each customer's base need owned when a game starts
  float Price_level_memory = 0;         ///< share of last month's remembered price level kept
  float Price_level_ceiling = 0;        ///< highest price level customers can afford; 0 none
  float Price_tolerance = 0;            ///< how far above an offer's worth customers pay; 0 any price
  float Worth_elasticity = 0.5f;        ///< power of the merits' ratio in an offer's worth
  float Training_most_gain = 0;         ///< most a month's training adds to a skill, as a share; 0 plain
  float Development_most_gain = 0;      ///< most a month's development adds to its factor, as a share; 0 plain
  float Material_quality_step = 0;      ///< most the material's quality rises in a month, as a share; 0 at once
  float Most_machine_hours = 0;         ///< daily hours a machine runs at most; 0 none
  float Motivation_ceiling = 0;         ///< highest motivation that raises output; 0 none
  std::int64_t Machine_delivery = 0;    ///< 1: machines bought run from the next month; 0 at once
  float External_storage_price = 0;     ///< monthly price of a unit stored beyond the own warehouses
  float Stock_ageing = 0;               ///< share of the unsold stock that can no longer be sold each month
  float Brand_taste = 0;                ///< largest liking of a customer for one company's brand

  static constexpr auto fields() {
    using R = Rules;
    return std::tuple{Field{"Skill_ceiling", &R::Skill_ceiling},
                      Field{"Promotion_appeal", &R::Promotion_appeal},
                      Field{"Promotion_reference", &R::Promotion_reference},
                      Field{"Promotion_memory", &R::Promotion_memory},
                      Field{"Quality_development_cost", &R::Quality_development_cost},
                      Field{"Material_quality_cost", &R::Material_quality_cost},
                      Field{"Ecological_energy_cost", &R::Ecological_energy_cost},
                      Field{"Product_lifetime", &R::Product_lifetime},
                      Field{"Interest_rate", &R::Interest_rate},
                      Field{"Bridge_loan_interest_rate", &R::Bridge_loan_interest_rate},
                      Field{"Credit_limit", &R::Credit_limit},
                      Field{"Starting_balance", &R::Starting_balance},
                      Field{"Material_price", &R::Material_price},
                      Field{"Starting_ownership", &R::Starting_ownership},
                      Field{"Price_level_memory", &R::Price_level_memory},
                      Field{"Price_level_ceiling", &R::Price_level_ceiling},
                      Field{"Price_tolerance", &R::Price_tolerance},
                      Field{"Worth_elasticity", &R::Worth_elasticity},
                      Field{"Training_most_gain", &R::Training_most_gain},
                      Field{"Development_most_gain", &R::Development_most_gain},
                      Field{"Material_quality_step", &R::Material_quality_step},
                      Field{"Most_machine_hours", &R::Most_machine_hours},
                      Field{"Motivation_ceiling", &R::Motivation_ceiling},
                      Field{"Machine_delivery", &R::Machine_delivery},
                      Field{"External_storage_price", &R::External_storage_price},
                      Field{"Stock_ageing", &R::Stock_ageing},
                      Field{"Brand_taste", &R::Brand_taste}};
  }
  friend bool operator==(const Rules&, const Rules&) = default;
};

}  // namespace kavro
