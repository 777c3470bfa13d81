// The employee records: Employee and the Effect it could carry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "simulation/base/field.h"

namespace kavro {

// A named effect an employee could carry; nothing creates one yet.
struct Effect {
  std::int64_t Id = 0;      ///< number of the effect
  std::string Name;         ///< its name
  std::string Description;  ///< its description

  static constexpr auto fields() {
    return std::tuple{Field{"Id", &Effect::Id}, Field{"Name", &Effect::Name},
                      Field{"Description", &Effect::Description}};
  }
  friend bool operator==(const Effect&, const Effect&) = default;
};

// One employee of a company's production or marketing group.
struct Employee {
  std::int64_t Id = 0;                  ///< unique within the list that holds it
  std::string Name;                     ///< empty for every employee
  std::int64_t Employee_type = 0;       ///< 0 production, 1 marketing, 2 executive
  float Motivation = 0;                 ///< 1.0 when hired; recomputed every month
  float Skill = 0;                      ///< drawn around 1.0 when hired; raised by training
  std::optional<Effect> Global_effect;  ///< absent for every employee
  float Salary = 0;                     ///< yearly pay; a twelfth is booked each month
  float Bonus = 0;                      ///< not used by any phase
  float Working_hours = 0;              ///< daily hours; 8 is the standard day

  // The name of the employee's type as used in pay lines: "production", "marketing",
  // "executive", or "unknown" for a type no phase makes.
  std::string get_type() const;

  static constexpr auto fields() {
    using R = Employee;
    return std::tuple{Field{"Id", &R::Id},
                      Field{"Name", &R::Name},
                      Field{"Employee_type", &R::Employee_type},
                      Field{"Motivation", &R::Motivation},
                      Field{"Skill", &R::Skill},
                      Field{"Global_effect", &R::Global_effect},
                      Field{"Salary", &R::Salary},
                      Field{"Bonus", &R::Bonus},
                      Field{"Working_hours", &R::Working_hours}};
  }
  friend bool operator==(const Employee&, const Employee&) = default;
};

}  // namespace kavro
