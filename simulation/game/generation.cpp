// The making of a new game: population, companies and employees from the configuration.
#include "simulation/game/generation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "simulation/base/random.h"
#include "simulation/base/workers.h"
#include "simulation/company/staff.h"

namespace kavro {
namespace {

// A standard normal draw that is 0 or more, from the given stream. Drawing again until a draw
// is not negative yields the absolute value of one draw in distribution (the density is
// symmetric), so the absolute value is taken: half the draws, and no unpredictable loop.
// Inlined so that the stream's state stays in registers through a customer's draws.
[[gnu::always_inline]] inline double positive_normal(random::Stream& stream) {
  return std::fabs(stream.standard_normal());
}

// Bias plus spread times a half-normal draw narrowed to single precision first.
[[gnu::always_inline]] inline float draw_preference(random::Stream& stream, float bias, float spread) {
  return static_cast<float>(positive_normal(stream)) * spread + bias;
}

// Bytes of memory this machine has; a population must fit in it.
std::uint64_t machine_memory_bytes() { return platform::memory_bytes(); }

// Bytes of a customer's profile, unit offset and owned count.
constexpr std::uint64_t fixed_bytes_per_customer =
    sizeof(Customer_profile) + sizeof(std::int64_t) + sizeof(std::uint32_t);

// The largest base need a customer can draw.
std::int64_t largest_need(const Sim_config& config) { return std::max(config.Min_base_need, config.Max_base_need - 1); }

// The memory a population is expected to need: every customer's fixed part and room for the
// average base need (needs are drawn evenly from their range). In long double, so that no
// configuration overflows the estimate.
long double expected_bytes(const Sim_config& config) {
  const long double average_need =
      (static_cast<long double>(config.Min_base_need) + static_cast<long double>(largest_need(config))) / 2;
  return static_cast<long double>(config.Population_size) *
         (fixed_bytes_per_customer + average_need * sizeof(Packed_unit));
}

// The error of a population that does not fit: it names both settings that size it, since a
// large base need can be as much at fault as a large population.
std::string too_large(const Sim_config& config, long double bytes) {
  constexpr long double mb = 1024.0L * 1024.0L;
  const long double needed_mb = bytes / mb;
  const std::string needed = needed_mb < 1e18L ? std::to_string(static_cast<std::uint64_t>(needed_mb)) : "over 10^18";
  return "population_size too large: " + std::to_string(config.Population_size) + " customers with base needs up to " +
         std::to_string(largest_need(config)) + " need " + needed + " MB, this machine has " +
         std::to_string(machine_memory_bytes() / (1024 * 1024)) + " MB";
}

[[nodiscard]] std::expected<std::shared_ptr<Customer_profiles>, std::string> draw_profiles(const Sim_config& config,
                                                                                           std::int64_t companies,
                                                                                           unsigned workers,
                                                                                           std::uint64_t seed) {
  const std::int64_t size = config.Population_size;
  const auto customers = static_cast<std::size_t>(size);
  const std::int64_t need_range = config.Max_base_need - config.Min_base_need;  // 0: every need is the minimum
  auto profiles = std::make_shared<Customer_profiles>();
  profiles->company_count = std::max<std::int64_t>(companies, 0);
  profiles->profiles = Packed_array<Customer_profile>(customers);
  profiles->unit_offsets = Packed_array<std::int64_t>(customers + 1);

  // Every chunk of customers draws from a stream of its own, so the draw does not depend on how
  // many workers share the chunks. Pass 1 draws each chunk and numbers its unit rooms from the
  // chunk's start; pass 2 moves every chunk's rooms behind those of the chunks before it.
  const std::int64_t chunks = chunk_count(size);
  std::vector<std::int64_t> chunk_units(static_cast<std::size_t>(chunks), 0);
  run_workers(chunks, workers, [&](Interval chunk_range, unsigned) {
    Customer_profile* const drawn = profiles->profiles.data();
    std::int64_t* const offsets = profiles->unit_offsets.data();
    for (std::int64_t chunk = chunk_range.Start; chunk < chunk_range.Stop_before; ++chunk) {
      // A local stream stays in registers.
      random::Stream stream(
          random::stream_seed(seed, random::Purpose::population, 0, static_cast<std::uint64_t>(chunk)));
      const Interval customers_of_chunk = chunk_customers(chunk, size);
      std::int64_t units = 0;
      for (std::int64_t i = customers_of_chunk.Start; i < customers_of_chunk.Stop_before; ++i) {
        Customer_profile& p = drawn[i];
        p.Base_need =
            config.Min_base_need +
            (need_range > 0 ? static_cast<std::int64_t>(stream.uniform_below(static_cast<std::uint64_t>(need_range)))
                            : 0);
        p.Quality_preference = draw_preference(stream, config.Quality_bias, config.Quality_spread);
        p.Ecology_preference = draw_preference(stream, config.Ecology_bias, config.Ecology_spread);
        p.Coolness_preference = draw_preference(stream, config.Coolness_bias, config.Coolness_spread);
        p.Price_preference = draw_preference(stream, config.Price_bias, config.Price_spread);
        p.Bang_for_buck_preference = draw_preference(stream, config.Bang_for_buck_bias, config.Bang_for_buck_spread);
        p.Durabilty_preference = draw_preference(stream, config.Durabilty_bias, config.Durability_spread);
        p.Purchashing_threshold =
            draw_preference(stream, config.Purchasing_threshold_bias, config.Purchasing_threshold_spread);
        p.Brand_loyalty_factor = 0;
        offsets[i] = units;
        // A sum past the 64-bit range cannot fit in memory either; it is held at the edge.
        if (__builtin_add_overflow(units, p.Base_need, &units)) units = std::numeric_limits<std::int64_t>::max();
      }
      chunk_units[static_cast<std::size_t>(chunk)] = units;
    }
  });

  std::vector<std::int64_t> chunk_start(static_cast<std::size_t>(chunks), 0);
  std::int64_t total_units = 0;
  for (std::size_t c = 0; c < chunk_start.size(); ++c) {
    chunk_start[c] = total_units;
    if (__builtin_add_overflow(total_units, chunk_units[c], &total_units)) {
      total_units = std::numeric_limits<std::int64_t>::max();
    }
  }
  const long double needed = static_cast<long double>(size) * fixed_bytes_per_customer +
                             static_cast<long double>(total_units) * sizeof(Packed_unit);
  if (needed > static_cast<long double>(machine_memory_bytes())) return std::unexpected(too_large(config, needed));

  run_workers(chunks, workers, [&](Interval chunk_range, unsigned) {
    for (std::int64_t chunk = chunk_range.Start; chunk < chunk_range.Stop_before; ++chunk) {
      const Interval customers_of_chunk = chunk_customers(chunk, size);
      for (std::int64_t i = customers_of_chunk.Start; i < customers_of_chunk.Stop_before; ++i) {
        profiles->unit_offsets[static_cast<std::size_t>(i)] += chunk_start[static_cast<std::size_t>(chunk)];
      }
    }
  });
  profiles->unit_offsets[customers] = total_units;
  return profiles;
}

}  // namespace

External_factors new_game_external_factors() {
  External_factors factors;
  factors.Month = 0;
  factors.Inflation = 0.005f;
  factors.Intrest_rate = 0;
  factors.Bridge_loans_intrest_rate = 0;
  factors.Economic_situation_index = 1;
  factors.Tax_rate = 0.147f;
  factors.Turnover = 0.08f;
  factors.Production_minimum_wage = 60000;
  factors.Marketing_minimum_wage = 80000;
  factors.Machine_on_offer.Production_capacity = 15000;
  factors.Machine_on_offer.Required_workers = 5;
  factors.Machine_on_offer.Minimum_workers = 3;
  factors.Machine_on_offer.Assigned_workers_ids = List<std::int64_t>::empty_list();
  factors.Machine_on_offer.Energy_use = 0.5f;
  factors.Machine_on_offer.Value = 100000;
  factors.External_storage_price = 0;
  factors.Energy_price = 96.2f;
  factors.Material_price = 10;
  factors.Machine_depreciation_rate = 0.1f;
  return factors;
}

Status check_population_settings(const Sim_config& config) {
  if (config.Min_base_need <= 0) return error("min_base_need must be > 0");
  if (config.Max_base_need < config.Min_base_need) return error("max_base_need must be >= min_base_need");
  if (config.Population_size < 0) return error("population_size must be >= 0");
  // An owned count is 32 bits wide; a larger need could never be held in memory anyway.
  if (largest_need(config) > std::numeric_limits<std::uint32_t>::max() ||
      expected_bytes(config) > static_cast<long double>(machine_memory_bytes())) {
    return error(too_large(config, expected_bytes(config)));
  }
  return {};
}

std::expected<Population, std::string> generate_population(const Sim_config& config, std::int64_t companies,
                                                           unsigned workers, std::uint64_t seed) {
  if (Status valid = check_population_settings(config); !valid) return std::unexpected(valid.error());
  try {
    auto profiles = draw_profiles(config, companies, workers_or_all(workers), seed);
    if (!profiles) return std::unexpected(std::move(profiles.error()));
    return Population(std::shared_ptr<const Customer_profiles>(std::move(*profiles)));
  } catch (const std::bad_alloc&) {
    return std::unexpected(too_large(config, expected_bytes(config)));
  }
}

double PosNormFloat64() { return positive_normal(random::thread_stream()); }

List<Company> generate_companies(std::int64_t count, const External_factors& factors, std::int64_t marketing_employees,
                                 float working_hours, const Company& template_company) {
  List<Company> companies = List<Company>::empty_list();
  for (std::int64_t i = 0; i < count; ++i) {
    Company company = template_company;  // deep: every list is copied
    company.Id = i;
    company.Name = "Unnamed Company";
    std::int64_t required_workers = 0;
    for (const Machine& machine : company.Machines) required_workers += machine.Required_workers;
    company.Production_personelle = List<Employee>::empty_list();
    for (std::int64_t j = 0; j < required_workers; ++j) {
      company.Production_personelle.push_back(
          generate_employee(j + 1, 0, factors.Production_minimum_wage, working_hours, 1.0f));
    }
    company.Marketing_personelle = List<Employee>::empty_list();
    for (std::int64_t j = 0; j < marketing_employees; ++j) {
      company.Marketing_personelle.push_back(
          generate_employee(j + 1, 1, factors.Marketing_minimum_wage, working_hours, 1.0f));
    }
    companies.push_back(std::move(company));
  }
  return companies;
}

void apply_starting_rules(const Rules& rules, External_factors& factors, Company& template_company) {
  factors.Intrest_rate = rules.Interest_rate;
  factors.Bridge_loans_intrest_rate = rules.Bridge_loan_interest_rate;
  factors.Material_price = rules.Material_price;
  factors.External_storage_price = rules.External_storage_price;
  if (rules.Starting_balance > 0) template_company.Balance = rules.Starting_balance;
  // Units that last several months fill the customers' homes, so demand settles below the
  // first months' rush instead of every unit being bought again each month.
  if (rules.Product_lifetime > 0) template_company.Offer.Product.Durabilty = rules.Product_lifetime;
  // Customers know what the product has cost so far: every company's starting price.
  if (rules.Price_level_memory > 0 || rules.Price_level_ceiling > 0) factors.Price_level = template_company.Offer.Price;
}

namespace {

// Customers of a market that has run for a while own part of their need already, bought from
// every company alike, with lives spread evenly over a unit's life: the first months see the
// demand of a settled market instead of everybody buying their whole need at once and then
// nobody buying while those units last.
void fill_homes(Game_state& game, std::uint64_t seed) {
  const std::int64_t lifetime = game.Companies.empty() ? 0 : game.Companies[0].Offer.Product.Durabilty;
  if (!(game.Rules.Starting_ownership > 0) || lifetime < 1) return;
  game.Population.give_starting_units(game.Rules.Starting_ownership, static_cast<std::int64_t>(game.Companies.size()),
                                      lifetime, seed);
}

}  // namespace

std::expected<Game_state, std::string> New_game(std::int64_t companies, std::string name, Sim_config config,
                                                const Rules& rules) {
  return New_game(companies, std::move(name), std::move(config), random::fresh_seed(), rules);
}

std::expected<Game_state, std::string> New_game(std::int64_t companies, std::string name, Sim_config config,
                                                std::uint64_t seed, const Rules& rules) {
  Game_state game;
  game.Seed = static_cast<std::int64_t>(seed);
  game.Step = -1;
  game.Step_simulated = false;
  game.Game_name = std::move(name);
  game.Rules = rules;
  game.External_factors = new_game_external_factors();
  apply_starting_rules(rules, game.External_factors, config.Default_company);
  auto population = generate_population(config, companies, 0, seed);
  if (!population) return std::unexpected(std::move(population.error()));
  game.Population = std::move(*population);
  const random::Scoped_stream employees(random::stream_seed(seed, random::Purpose::new_companies, -1, 0));
  game.Companies = generate_companies(companies, game.External_factors, new_game_marketing_employees,
                                      new_game_working_hours, config.Default_company);
  const auto company_count = static_cast<std::size_t>(std::max<std::int64_t>(companies, 0));
  game.Current_decisions = List<Decisionsold>(std::vector<Decisionsold>(company_count));
  game.Decisions_submitted = List<bool>(std::vector<bool>(company_count, false));
  game.Config = std::move(config);
  fill_homes(game, seed);
  return game;
}

}  // namespace kavro
