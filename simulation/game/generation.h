// The making of a new game: population, companies and employees from the configuration.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "simulation/base/random.h"
#include "simulation/base/status.h"
#include "simulation/game/game_state.h"
#include "simulation/market/population.h"
#include "simulation/records/company.h"
#include "simulation/records/employee.h"
#include "simulation/records/external_factors.h"
#include "simulation/records/list.h"
#include "simulation/records/sim_config.h"

namespace kavro {

// Marketing employees every company of a new game starts with.
inline constexpr std::int64_t new_game_marketing_employees = 5;
// Daily working hours of every employee of a new game.
inline constexpr float new_game_working_hours = 8.0f;

// A new game: month -1, the new game's external factors, the population drawn in parallel and
// `companies` companies made from the configured template, every draw from streams of `seed` and
// every month following `rules`: the same seed, configuration and rules make the same game on any
// machine. Or the error of a configuration that cannot make a population (generate_population's
// texts).
[[nodiscard]] std::expected<Game_state, std::string> New_game(std::int64_t companies, std::string name,
                                                              Sim_config config, std::uint64_t seed,
                                                              const Rules& rules = Rules{});
// The same with a freshly drawn seed.
[[nodiscard]] std::expected<Game_state, std::string> New_game(std::int64_t companies, std::string name,
                                                              Sim_config config, const Rules& rules = Rules{});

// The rules' starting figures: the new game's interest rates and material price, and the
// template's cash and product lifetime (0 keeps the template's own).
void apply_starting_rules(const Rules& rules, External_factors& factors, Company& template_company);

// The external factors every new game starts with.
External_factors new_game_external_factors();

// The checks a configuration must pass before a population is drawn: "min_base_need must be > 0",
// "max_base_need must be >= min_base_need", "population_size must be >= 0", and a population too
// large for this machine's memory. Cheap: nothing is drawn or allocated.
[[nodiscard]] Status check_population_settings(const Sim_config& config);

// Draws the configuration's Population_size customers in parallel, `workers` at once (0: one
// per logical processor), each with one loyalty of 0 per company. Each chunk of customers draws
// from its own stream of `seed` (a fresh one unless given), so the workers do not change them. Errors: "min_base_need
// must be > 0", "max_base_need must be >= min_base_need", "population_size must be >= 0", and a population too large
// for this machine's memory.
[[nodiscard]] std::expected<Population, std::string> generate_population(const Sim_config& config,
                                                                         std::int64_t companies, unsigned workers = 0,
                                                                         std::uint64_t seed = random::fresh_seed());

// A standard normal draw that is 0 or more: distributed as a draw repeated until it is not
// negative, which is the absolute value of one draw.
double PosNormFloat64();

// `count` deep copies of the template, numbered and named, each with freshly drawn production
// employees (one per required worker of its machines) and `marketing_employees` marketing
// employees, all paid the production minimum wage.
List<Company> generate_companies(std::int64_t count, const External_factors& factors, std::int64_t marketing_employees,
                                 float working_hours, const Company& template_company);

}  // namespace kavro
