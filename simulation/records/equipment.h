// The equipment records: production machines and warehouses.
#pragma once

#include <cstdint>
#include <tuple>

#include "simulation/base/field.h"
#include "simulation/records/list.h"

namespace kavro {

// One production machine; also the shape of the machine on offer.
struct Machine {
  std::int64_t Production_capacity = 0;     ///< units per month at 8 working hours
  std::int64_t Required_workers = 0;        ///< workers assigned when enough are available
  std::int64_t Minimum_workers = 0;         ///< with fewer workers the machine makes nothing
  List<std::int64_t> Assigned_workers_ids;  ///< Ids of this month's production employees
  float Energy_use = 0;                     ///< energy used per month
  float Value = 0;                          ///< book value: price paid less depreciation

  static constexpr auto fields() {
    using R = Machine;
    return std::tuple{Field{"Production_capacity", &R::Production_capacity},
                      Field{"Required_workers", &R::Required_workers},
                      Field{"Minimum_workers", &R::Minimum_workers},
                      Field{"Assigned_workers_ids", &R::Assigned_workers_ids},
                      Field{"Energy_use", &R::Energy_use},
                      Field{"Value", &R::Value}};
  }
  friend bool operator==(const Machine&, const Machine&) = default;
};

// One of a company's own warehouses.
struct Warehouse {
  std::int64_t Id = 0;        ///< number given when bought
  std::int64_t Capacity = 0;  ///< units of product it holds
  float Operating_costs = 0;  ///< cost per month
  float Value = 0;            ///< book value; a sale brings it

  static constexpr auto fields() {
    using R = Warehouse;
    return std::tuple{Field{"Id", &R::Id}, Field{"Capacity", &R::Capacity},
                      Field{"Operating_costs", &R::Operating_costs}, Field{"Value", &R::Value}};
  }
  friend bool operator==(const Warehouse&, const Warehouse&) = default;
};

}  // namespace kavro
