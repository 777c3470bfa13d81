// Benchmark of what the page's clicks cost the game service at 1,000,000 customers: a new game,
// a month (Ready), the queries that refresh every window after either, and the forecast that
// follows the working decisions. Everything goes through the method table, JSON included.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "bench_support.h"
#include "service/app/app.h"
#include "service/app/method_table.h"

namespace kavro {
namespace {

constexpr std::int64_t customers = 1'000'000;
constexpr int months_played = 12;  // history the queries walk through

// An App over a folder of its own holding the shipped configuration, loaded.
class Bench_service {
 public:
  Bench_service()
      : folder_(std::filesystem::temp_directory_path() / ("kavro_play_bench_" + std::to_string(::getpid()))),
        app_((std::filesystem::create_directories(folder_ / "config"), folder_.string() + "/")),
        table_(app_) {
    std::ofstream(folder_ / "config" / "sim_config.json") << json::write(shipped_config_with_population(customers));
    call("Initial_app_load");
  }
  ~Bench_service() { std::filesystem::remove_all(folder_); }

  std::string call(std::string_view method, std::string_view arguments = "[]") {
    const Call_result result = table_.call(method, arguments);
    if (!result) throw std::runtime_error(std::string(method) + ": " + result.error().text);
    return *result;
  }
  // What the page does on Ready: submit the working copy and run the month.
  void ready() {
    call("Submit_decisions", "[0," + call("Get_working_decisions", "[0]") + "]");
    call("Trigger_simulation", "[true]");
  }
  // What the page reads to refresh every window after a new game or a month.
  void refresh() {
    for (const char* query : {"Get_company_state", "Get_history", "Get_messages", "Get_working_decisions",
                              "Get_bank_balance", "Get_current_stock"}) {
      benchmark::DoNotOptimize(call(query, "[0]"));
    }
    benchmark::DoNotOptimize(call("Get_External_Factors", "[0,0]"));
    const std::string last = call("Get_simulation_step");
    if (last == "-1") return;
    const std::string month = "[0," + last;
    for (const char* query : {"Get_financial_report", "Get_sales_statistics", "Get_marketing_statistics",
                              "Get_product_statistics", "Get_production_report", "Get_past_decisions"}) {
      benchmark::DoNotOptimize(call(query, month + "]"));
    }
    benchmark::DoNotOptimize(call("Get_sales_statistics", "[-1," + last + "]"));
    for (const char* category : {"Income_statement", "Assets", "Liabilities"}) {
      benchmark::DoNotOptimize(call("Get_accounting_data", month + ",\"" + category + "\"]"));
    }
    for (const char* group : {"General", "Production", "Marketing"}) {
      benchmark::DoNotOptimize(call("Get_personelle_report", month + ",\"" + group + "\"]"));
    }
  }
  void play(int months) {
    for (int m = 0; m < months; ++m) ready();
  }

 private:
  std::filesystem::path folder_;
  App app_;
  Method_table table_;
};

// New_simulation alone, then with the refresh of every window after it.
void BM_NewGame(benchmark::State& state) {
  Bench_service service;
  const bool with_refresh = state.range(0) != 0;
  for (auto _ : state) {
    service.call("New_simulation");
    if (with_refresh) service.refresh();
  }
  bench::report(state, customers);
}
BENCHMARK(BM_NewGame)->ArgName("refresh")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ready after twelve months: submit, run the month, and (arg 1) refresh every window. The month
// is undone, untimed, between iterations.
void BM_Month(benchmark::State& state) {
  Bench_service service;
  const bool with_refresh = state.range(0) != 0;
  Quiet_trace quiet;
  service.call("New_simulation");
  service.play(months_played);
  for (auto _ : state) {
    service.ready();
    if (with_refresh) service.refresh();
    state.PauseTiming();
    service.call("Revert_simulation");
    state.ResumeTiming();
  }
  bench::report(state, customers);
}
BENCHMARK(BM_Month)->ArgName("refresh")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The refresh alone after twelve months.
void BM_Refresh(benchmark::State& state) {
  Bench_service service;
  {
    Quiet_trace quiet;
    service.call("New_simulation");
    service.play(months_played);
  }
  for (auto _ : state) service.refresh();
}
BENCHMARK(BM_Refresh)->Unit(benchmark::kMillisecond)->UseRealTime();

// The Budget tab's forecast of the coming month after twelve months.
void BM_Forecast(benchmark::State& state) {
  Bench_service service;
  Quiet_trace quiet;
  service.call("New_simulation");
  service.play(months_played);
  const std::string arguments = "[0," + service.call("Get_working_decisions", "[0]") + "]";
  for (auto _ : state) benchmark::DoNotOptimize(service.call("Forecast_month", arguments));
  bench::report(state, customers);
}
BENCHMARK(BM_Forecast)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kavro

BENCHMARK_MAIN();
