// The market at another number of customers than its configuration's.
#include "simulation/game/market_size.h"

namespace kavro {

Sim_config with_customers(Sim_config config, std::int64_t customers) {
  if (customers < config.Population_size) {
    const std::int64_t weight = config.Population_size / customers;
    config.Min_base_need *= weight;
    config.Max_base_need = (config.Max_base_need - 1) * weight + 1;  // the largest need is one below it
  }
  config.Population_size = customers;
  return config;
}

}  // namespace kavro
