// The company's staff records: a new employee, the next free Id and finding one by Id.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "simulation/records/employee.h"
#include "simulation/records/list.h"

namespace kavro {

// A new employee whose skill is drawn around 1.0.
Employee generate_employee(std::int64_t id, std::int64_t type, float salary, float working_hours, float motivation);

// The smallest Id in [0, size] that no employee of the list uses.
std::int64_t generate_new_employee_id(const List<Employee>& employees);

// The first employee of the list with the given Id, or the error
// "could not find employee with Id <id>".
[[nodiscard]] std::expected<Employee*, std::string> find_employee_by_id(std::int64_t id, List<Employee>& employees);

}  // namespace kavro
