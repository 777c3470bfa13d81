// Small builders of employees, machines, factors and companies for the company month's tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simulation/records/company.h"
#include "simulation/records/external_factors.h"
#include "simulation/records/finance.h"
#include "tests/support/decision_sets.h"

namespace kavro::fixture {

inline Employee employee(std::int64_t id, float skill = 1.0f, float motivation = 1.0f, float hours = 8.0f,
                         float salary = 60000.0f, std::int64_t type = 0) {
  Employee e;
  e.Id = id;
  e.Employee_type = type;
  e.Skill = skill;
  e.Motivation = motivation;
  e.Working_hours = hours;
  e.Salary = salary;
  return e;
}

// `count` equal employees numbered 0 to count − 1.
inline List<Employee> employees(std::int64_t count, float skill = 1.0f, std::int64_t type = 0) {
  List<Employee> list = List<Employee>::empty_list();
  for (std::int64_t id = 0; id < count; ++id) list.push_back(employee(id, skill, 1.0f, 8.0f, 60000.0f, type));
  return list;
}

inline std::vector<std::int64_t> ids(const List<Employee>& list) {
  std::vector<std::int64_t> result;
  for (const Employee& e : list) result.push_back(e.Id);
  return result;
}

inline Machine machine(std::int64_t capacity = 15000, float value = 100000.0f, std::int64_t required = 5,
                       std::int64_t minimum = 3) {
  Machine m;
  m.Production_capacity = capacity;
  m.Required_workers = required;
  m.Minimum_workers = minimum;
  m.Energy_use = 0.5f;
  m.Value = value;
  return m;
}

// The default factors of a new game, with turnover off so that no random departure interferes.
inline External_factors factors() {
  External_factors f;
  f.Turnover = 0.0f;
  f.Production_minimum_wage = 60000.0f;
  f.Marketing_minimum_wage = 60000.0f;
  f.Machine_on_offer = machine();
  f.Energy_price = 96.2f;
  f.Material_price = 10.0f;
  f.Machine_depreciation_rate = 0.1f;
  return f;
}

using kavro::quiet_decisions;

// A company inside a month: one report opened, as the company month does first.
inline Company company_in_month() {
  Company company;
  company.Offer.Product.Material_use = 1.0f;
  company.Reports.push_back(Report{});
  return company;
}

inline std::vector<std::string> names(const List<FinanceReportEntry>& entries) {
  std::vector<std::string> result;
  for (const FinanceReportEntry& entry : entries) result.push_back(entry.Name);
  return result;
}

inline std::vector<double> values(const List<FinanceReportEntry>& entries) {
  std::vector<double> result;
  for (const FinanceReportEntry& entry : entries) result.push_back(entry.Value);
  return result;
}

}  // namespace kavro::fixture
