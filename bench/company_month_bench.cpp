// Benchmarks of a company's month and of its staff changes (hires and layoffs) at growing sizes.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "simulation/base/random.h"
#include "simulation/company/employees.h"
#include "simulation/records/company.h"

namespace kavro {
namespace {

// `count` employees numbered 0 to count − 1 with slightly different skills.
List<Employee> staff(std::int64_t count, std::int64_t type) {
  List<Employee> list = List<Employee>::empty_list();
  for (std::int64_t id = 0; id < count; ++id) {
    Employee e;
    e.Id = id;
    e.Employee_type = type;
    e.Skill = 1.0f + static_cast<float>(id % 97) * 0.001f;
    e.Motivation = 1.0f;
    e.Working_hours = 8.0f;
    e.Salary = 60000.0f;
    list.push_back(e);
  }
  return list;
}

void BM_Hire(benchmark::State& state) {
  const List<Employee> group = staff(state.range(0), 0);
  for (auto _ : state) benchmark::DoNotOptimize(hire(group, state.range(0), 0, 60000.0f, 8.0f, 1.0f));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Hire)->RangeMultiplier(10)->Range(100, 50000)->Complexity();

void BM_Layoff(benchmark::State& state) {
  const List<Employee> group = staff(state.range(0), 0);
  for (auto _ : state) benchmark::DoNotOptimize(layoff(group, -state.range(0) / 2));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Layoff)->RangeMultiplier(10)->Range(100, 100000)->Complexity();

// A whole month of a company with N production and N / 5 marketing employees, N / 5 machines,
// hiring a tenth more production staff and laying off a tenth of marketing.
void BM_CompanyMonth(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  Company company;
  company.Offer.Product.Material_use = 1.0f;
  company.Production_personelle = staff(n, 0);
  company.Marketing_personelle = staff(n / 5, 1);
  Machine machine;
  machine.Production_capacity = 15000;
  machine.Required_workers = 5;
  machine.Minimum_workers = 3;
  machine.Energy_use = 0.5f;
  machine.Value = 100000.0f;
  company.Machines = List<Machine>(std::vector<Machine>(static_cast<std::size_t>(n / 5), machine));
  Decisionsold decisions;
  decisions.New_hires_in_production = n / 10;
  decisions.New_hires_in_marketing = -(n / 50);
  decisions.Base_pay_for_production = 60000.0f;
  decisions.Working_hours_for_production = 8.0f;
  decisions.Working_hours_for_marketing = 8.0f;
  External_factors factors;
  factors.Turnover = 0.08f;
  factors.Production_minimum_wage = 60000.0f;
  factors.Marketing_minimum_wage = 60000.0f;
  factors.Machine_depreciation_rate = 0.1f;
  random::set_seed(1);
  for (auto _ : state) {
    state.PauseTiming();
    Company month = company;
    state.ResumeTiming();
    benchmark::DoNotOptimize(month.simulate_company(decisions, factors));
  }
}
BENCHMARK(BM_CompanyMonth)->Arg(30)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kavro

BENCHMARK_MAIN();
