// The small shared operations of the simulation: rounding, work division, employee numbers.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "simulation/records/employee.h"
#include "simulation/records/interval.h"
#include "simulation/records/list.h"

namespace kavro {

// Rounds to `places` decimals, halves away from zero, in double precision (10^places is
// divided back, not multiplied by its inverse). Products of magnitude 2^52 or more, infinities
// and NaN come back unchanged.
double round(double value, std::int64_t places);

// Divides the indices [0, count) into `parts` contiguous intervals in order; the first
// count % parts intervals hold one index more, surplus intervals are empty.
std::vector<Interval> split_load(std::int64_t count, std::int64_t parts);

// The smallest Id in [0, size] that no employee of the list uses.
std::int64_t generate_new_employee_id(const List<Employee>& employees);

// The first employee of the list with the given Id, or the error
// "could not find employee with Id <id>".
[[nodiscard]] std::expected<Employee*, std::string> find_employee_by_id(std::int64_t id, List<Employee>& employees);

}  // namespace kavro
