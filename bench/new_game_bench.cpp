// Benchmarks of a new game's population next to the cost of its normal draws alone.
#include <benchmark/benchmark.h>

#include <random>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "service/play/undoable_game.h"
#include "simulation/base/mutex.h"
#include "simulation/base/random.h"
#include "simulation/base/workers.h"
#include "simulation/game/generation.h"

namespace kavro {
namespace {

// Normal draws per customer: one per preference, seven in all (a half-normal draw is the size of
// one normal draw).
constexpr std::int64_t normals_per_customer = 7;

// Args: customers, workers.
void BM_GeneratePopulation(benchmark::State& state) {
  const Sim_config config = shipped_config_with_population(state.range(0));
  const auto workers = static_cast<unsigned>(state.range(1));
  for (auto _ : state) {
    auto population = generate_population(config, 1, workers);
    benchmark::DoNotOptimize(population);
  }
  bench::report(state, state.range(0));
}
BENCHMARK(BM_GeneratePopulation)
    ->ArgsProduct({{100'000, 1'000'000, 10'000'000}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The whole new game as the service starts one: the game, then the snapshot its first month
// reuses. One worker per processor. Args: customers, companies.
void BM_NewGame(benchmark::State& state) {
  const Sim_config config = shipped_config_with_population(state.range(0));
  for (auto _ : state) {
    Undoable_game played;
    played.replace(New_game(state.range(1), "Test_ui", config).value());
    benchmark::DoNotOptimize(played.game());
  }
  bench::report(state, state.range(0));
}
BENCHMARK(BM_NewGame)
    ->ArgsProduct({{100'000, 1'000'000, 10'000'000}, {1, 4, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The floor: the same number of normal draws from the same generator on every worker, and
// nothing else. Args: customers, workers.
void BM_NormalDrawsFloor(benchmark::State& state) {
  const std::int64_t draws = state.range(0) * normals_per_customer;
  const auto workers = static_cast<unsigned>(state.range(1));
  for (auto _ : state) {
    std::vector<double> sums(workers);
    run_workers(draws, workers, [&](Interval interval, unsigned worker) {
      random::Stream stream = random::new_stream();
      double sum = 0;
      for (std::int64_t i = interval.Start; i < interval.Stop_before; ++i) sum += stream.standard_normal();
      sums[worker] = sum;
    });
    benchmark::DoNotOptimize(sums);
  }
  bench::report(state, state.range(0));
}
BENCHMARK(BM_NormalDrawsFloor)
    ->ArgsProduct({{100'000, 1'000'000, 10'000'000}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// For comparison: one std::mt19937_64 with std::normal_distribution behind a mutex, drawn by
// two threads. Arg: customers.
void BM_LockedStdNormals(benchmark::State& state) {
  const std::int64_t draws = state.range(0) * normals_per_customer;
  std::mt19937_64 engine(42);
  std::normal_distribution<double> normal;
  Mutex mutex;
  for (auto _ : state) {
    std::vector<double> sums(2);
    run_workers(draws, 2, [&](Interval interval, unsigned worker) {
      double sum = 0;
      for (std::int64_t i = interval.Start; i < interval.Stop_before; ++i) {
        Mutex_lock lock(mutex);
        sum += normal(engine);
      }
      sums[worker] = sum;
    });
    benchmark::DoNotOptimize(sums);
  }
  bench::report(state, state.range(0));
}
BENCHMARK(BM_LockedStdNormals)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
}  // namespace kavro

BENCHMARK_MAIN();
