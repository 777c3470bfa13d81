// Benchmarks of the market step, the snapshot and its restore, next to a memcpy of the population.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "bench_support.h"
#include "simulation/game/generation.h"

namespace kavro {
namespace {

// A new game whose companies have stock for every customer each month.
Game_state market_game(std::int64_t customers, std::int64_t companies) {
  Game_state game = New_game(companies, "bench", shipped_config_with_population(customers)).value();
  for (Company& company : game.Companies) company.Items_in_storage = 4 * customers;
  // Different prices keep the companies apart, so customers choose between them.
  for (std::size_t k = 0; k < game.Companies.size(); ++k)
    game.Companies[k].Offer.Price = 100.0f - 5.0f * static_cast<float>(k);
  return game;
}

// Args: customers, companies, workers.
void BM_Market(benchmark::State& state) {
  Game_state game = market_game(state.range(0), state.range(1));
  const auto workers = static_cast<unsigned>(state.range(2));
  Quiet_trace quiet;
  for (auto _ : state) {
    Economy_result result = game.Population.simulate_economy(game.Companies, game.External_factors, workers);
    benchmark::DoNotOptimize(result);
  }
  bench::report(state, state.range(0));
}
BENCHMARK(BM_Market)
    ->Args({1'000'000, 1, 1})
    ->Args({1'000'000, 1, 2})
    ->Args({1'000'000, 4, 1})
    ->Args({1'000'000, 4, 2})
    ->Args({100'000, 1, 2})
    ->Args({10'000'000, 1, 1})
    ->Args({10'000'000, 1, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The month's market with the snapshot taken before it, as the monthly step runs it: the
// snapshot is assigned over the one of the month before. Args: customers, companies.
void BM_MarketWithSnapshot(benchmark::State& state) {
  Game_state game = market_game(state.range(0), state.range(1));
  Population snapshot = game.Population;
  Quiet_trace quiet;
  for (auto _ : state) {
    snapshot = game.Population;
    Economy_result result = game.Population.simulate_economy(game.Companies, game.External_factors);
    benchmark::DoNotOptimize(result);
  }
  bench::report(state, state.range(0));
}
BENCHMARK(BM_MarketWithSnapshot)
    ->Args({1'000'000, 1})
    ->Args({1'000'000, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A snapshot made fresh (a new copy) and a restore (assigned back over the game's population).
void BM_SnapshotCopy(benchmark::State& state) {
  Game_state game = market_game(state.range(0), 1);
  for (auto _ : state) {
    Population snapshot = game.Population;
    benchmark::DoNotOptimize(snapshot);
  }
  state.counters["copied_MB"] = static_cast<double>(game.Population.owned_bytes()) / (1 << 20);
  bench::report(state, state.range(0));
}
BENCHMARK(BM_SnapshotCopy)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SnapshotRestore(benchmark::State& state) {
  Game_state game = market_game(state.range(0), 1);
  const Population snapshot = game.Population;
  for (auto _ : state) {
    game.Population = snapshot;
    benchmark::DoNotOptimize(game.Population);
  }
  bench::report(state, state.range(0));
}
BENCHMARK(BM_SnapshotRestore)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: one memcpy of all the population's bytes (profiles and owned units).
void BM_MemcpyPopulationBytes(benchmark::State& state) {
  Game_state game = market_game(state.range(0), 1);
  const std::size_t bytes = game.Population.owned_bytes() + game.Population.profile_bytes();
  const auto from = std::make_unique<char[]>(bytes);
  const auto to = std::make_unique<char[]>(bytes);
  std::memset(from.get(), 1, bytes);
  std::memset(to.get(), 0, bytes);
  for (auto _ : state) {
    std::memcpy(to.get(), from.get(), bytes);
    benchmark::ClobberMemory();
  }
  state.counters["population_MB"] = static_cast<double>(bytes) / (1 << 20);
  bench::report(state, state.range(0));
}
BENCHMARK(BM_MemcpyPopulationBytes)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The memory bandwidth every processor together reaches: a large copy split between them, as
// the snapshot is made. Counts the bytes read and written.
void BM_CopyBandwidth(benchmark::State& state) {
  const auto bytes = static_cast<std::size_t>(state.range(0)) << 20;
  Packed_array<char> from(bytes);
  Packed_array<char> to(bytes);
  std::memset(from.data(), 1, bytes);
  std::memset(to.data(), 0, bytes);
  for (auto _ : state) {
    copy_in_parallel(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(2 * bytes));
}
BENCHMARK(BM_CopyBandwidth)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kavro

BENCHMARK_MAIN();
