// Benchmark of a whole month as the game service runs it: the snapshot, every company's month, the
// market, the reports and books; the month is undone between iterations so every one is alike.
#include <benchmark/benchmark.h>

#include <utility>

#include "bench_support.h"
#include "service/play/undoable_game.h"
#include "service/setup/rules_settings.h"
#include "simulation/game/generation.h"

namespace kavro {
namespace {

// Quiet decisions with some promotion, so the market has ratings to move.
Decisionsold month_decisions() {
  Decisionsold decisions = quiet_decisions();
  decisions.Marketing = 20000;
  return decisions;
}

// Times the snapshot and the step, as Trigger_simulation runs them, with every company's decisions
// submitted; the month is undone between iterations so every one is alike. Arg 0: customers.
void time_months(benchmark::State& state, Game_state made) {
  Undoable_game played(std::move(made));
  Game_state& game = played.game();
  Quiet_trace quiet;
  for (auto _ : state) {
    for (std::size_t i = 0; i < game.Decisions_submitted.size(); ++i) game.Decisions_submitted[i] = true;
    if (!played.run_month()) state.SkipWithError("the month failed");
    state.PauseTiming();
    if (!played.undo_month()) state.SkipWithError("the revert failed");
    state.ResumeTiming();
  }
  // The least a month moves through memory: every profile read once, and the owned units read
  // and written twice (by the snapshot's copy and by the market).
  const Population& population = game.Population;
  state.counters["touched_MB"] =
      static_cast<double>(population.profile_bytes() + 4 * population.owned_bytes()) / (1 << 20);
  bench::report(state, state.range(0));
}

// Args: customers, companies. Timed: Trigger_simulation's work (snapshot and step).
void BM_Month(benchmark::State& state) {
  Game_state game = New_game(state.range(1), "bench", shipped_config_with_population(state.range(0))).value();
  for (Decisionsold& decisions : game.Current_decisions) decisions = month_decisions();
  time_months(state, std::move(game));
}
BENCHMARK(BM_Month)
    ->ArgsProduct({{100'000, 1'000'000, 10'000'000}, {1, 4, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The first month after a new game, as a player meets it: the game was just made (its memory is
// fresh) and started as the service starts one. Args: customers, companies. Timed: the month.
void BM_FirstMonth(benchmark::State& state) {
  Quiet_trace quiet;
  Undoable_game played;
  for (auto _ : state) {
    state.PauseTiming();
    played.clear();
    Game_state game = New_game(state.range(1), "bench", shipped_config_with_population(state.range(0))).value();
    for (std::size_t i = 0; i < game.Current_decisions.size(); ++i) {
      game.Current_decisions[i] = month_decisions();
      game.Decisions_submitted[i] = true;
    }
    played.replace(std::move(game));
    state.ResumeTiming();
    if (!played.run_month()) state.SkipWithError("the month failed");
  }
  bench::report(state, state.range(0));
}
BENCHMARK(BM_FirstMonth)->Args({1'000'000, 4})->Args({10'000'000, 4})->Unit(benchmark::kMillisecond)->UseRealTime();

// The snapshot as Trigger_simulation takes it (assigned over the one of the month before) and the
// restore of a failed month or a revert (a swap). Arg: customers.
void BM_SnapshotAndRestore(benchmark::State& state) {
  Game_state game = New_game(1, "bench", shipped_config_with_population(state.range(0))).value();
  game.Current_decisions[0] = month_decisions();
  game.Decisions_submitted[0] = true;
  Month_snapshot snapshot;
  {
    Quiet_trace quiet;
    // Customers now own units to copy.
    if (!game.Simulate_step()) state.SkipWithError("the month failed");
  }
  for (auto _ : state) {
    copy_all_but_history(game, snapshot.game, snapshot.history);
    hand_back_history(game, snapshot.game, snapshot.history);
    std::swap(game, snapshot.game);
    benchmark::DoNotOptimize(game);
  }
  state.counters["copied_MB"] = static_cast<double>(game.Population.owned_bytes()) / (1 << 20);
  bench::report(state, state.range(0));
}
BENCHMARK(BM_SnapshotAndRestore)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same month under the Standard rules and under neutral ones: the rules must not slow it.
// Args: customers, companies, 0 for neutral rules or 1 for the Standard ones. Timed: the snapshot
// and the step, as Trigger_simulation runs them; the month is undone between iterations.
void BM_MonthUnderRules(benchmark::State& state) {
  const Rules rules = state.range(2) == 0 ? Rules{} : shipped_standard_rules();
  Game_state game = New_game(state.range(1), "bench", shipped_config_with_population(state.range(0)), rules).value();
  for (Decisionsold& decisions : game.Current_decisions) {
    decisions = quiet_decisions();
    decisions.Marketing = 200000;
    decisions.Selling_price = 95;
    decisions.Material_quality = 2;
    decisions.Percentage_of_ecological_energy = 30;
  }
  time_months(state, std::move(game));
}
BENCHMARK(BM_MonthUnderRules)
    ->Args({1'000'000, 4, 0})
    ->Args({1'000'000, 4, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace kavro

BENCHMARK_MAIN();
