// Benchmarks of saving and loading a game of 24 months, with the size of its file, and of the
// part of the autosave that holds the service lock (the game's bytes).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_support.h"
#include "service/saves/save_file.h"
#include "simulation/game/generation.h"
#include "simulation/save/game_bytes.h"

namespace kavro {
namespace {

// A game of `customers` customers after 24 months in which the company produces at full strength and
// buys a machine every month, so the customers own units from many months (the month's trace goes to
// /dev/null).
const Game_state& played_game(std::int64_t customers) {
  static Game_state game = [&] {
    Game_state made = New_game(1, "bench", shipped_config_with_population(customers), 24).value();
    const Quiet_trace quiet;
    Decisionsold decisions = sound_decisions();
    decisions.Marketing = 20000;
    decisions.Purchase_of_machines = 1;
    decisions.New_hires_in_production = 5;
    for (int month = 0; month < 24; ++month) {
      made.Current_decisions[0] = decisions;
      made.Decisions_submitted[0] = true;
      if (!made.Simulate_step()) std::abort();
    }
    return made;
  }();
  return game;
}

std::filesystem::path bench_file() {
  return std::filesystem::temp_directory_path() / "kavro_save_bench" / "bench.kavsave";
}

// Arg: customers. Timed: the whole Save_game (bytes, compression, atomic write with fsync).
void BM_Save(benchmark::State& state) {
  const Game_state& game = played_game(state.range(0));
  for (auto _ : state) {
    if (!write_save(bench_file(), {summarize(game, "bench", false), encode_game(game)}))
      state.SkipWithError("save failed");
  }
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(bench_file())) / (1 << 20);
  bench::report(state, state.range(0));
}
BENCHMARK(BM_Save)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg: customers. Timed: reading, checking, unpacking and decoding, the population drawn again.
void BM_Load(benchmark::State& state) {
  const Game_state& game = played_game(state.range(0));
  if (!write_save(bench_file(), {summarize(game, "bench", false), encode_game(game)})) {
    state.SkipWithError("save failed");
    return;
  }
  for (auto _ : state) {
    auto loaded = read_save(bench_file());
    if (!loaded) state.SkipWithError(loaded.error().c_str());
    benchmark::DoNotOptimize(loaded);
  }
  bench::report(state, state.range(0));
}
BENCHMARK(BM_Load)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg: customers. Timed: what the autosave does under the service lock after a month.
void BM_AutosaveUnderTheLock(benchmark::State& state) {
  const Game_state& game = played_game(state.range(0));
  for (auto _ : state) {
    Save_contents contents{summarize(game, "autosave", true), encode_game(game)};
    benchmark::DoNotOptimize(contents);
  }
  bench::report(state, state.range(0));
}
BENCHMARK(BM_AutosaveUnderTheLock)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kavro

BENCHMARK_MAIN();
