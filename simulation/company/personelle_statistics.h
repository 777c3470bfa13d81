// The month's statistics of the employee groups for the report.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "simulation/records/employee.h"
#include "simulation/records/list.h"
#include "simulation/records/reports.h"

namespace kavro {

// What happened to one group's head count in the month's personnel phase.
struct Headcount_changes {
  std::int64_t hires = 0;     ///< employees hired
  std::int64_t left = 0;      ///< employees who left by turnover
  std::int64_t laid_off = 0;  ///< employees laid off
};

// Head count, the month's changes, and pay (yearly salary) and skill statistics over the given
// groups taken together; every figure is 0 for no employees.
Personelle_sub_report personelle_statistics(std::initializer_list<const List<Employee>*> groups,
                                            const Headcount_changes& changes);

}  // namespace kavro
