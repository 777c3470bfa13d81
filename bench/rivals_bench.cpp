// Benchmark of the rivals' part of a month: every rival observes its company and the market and
// decides, as the service does when the player is ready.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "service/play/month_with_rivals.h"
#include "simulation/rivals/rival_month.h"
#include "simulation/rivals/roster.h"

namespace kavro {
namespace {

// Args: rivals, months already played (their reports are what the rivals read).
void BM_RivalDecisions(benchmark::State& state) {
  const Game_setup setup{"Bench", state.range(0), "hard", 0, 17};
  Game_state game = make_game(setup, bench::shipped_config(2'000)).value();
  Month_snapshot snapshot;
  bool snapshot_taken = false;
  {
    bench::Quiet_streams quiet;  // the months' trace
    for (std::int64_t month = 0; month < state.range(1); ++month) {
      Decisionsold player;
      player.Material_quality = 1;
      player.Working_hours_for_production = 8;
      player.Working_hours_for_marketing = 8;
      game.Current_decisions[0] = player;
      game.Decisions_submitted[0] = true;
      if (!trigger_month_with_rivals({game, snapshot, snapshot_taken})) state.SkipWithError("a month failed");
    }
  }
  for (auto _ : state) {
    submit_rival_decisions(game, Rival_choice::own);
    benchmark::DoNotOptimize(game.Current_decisions);
  }
}
BENCHMARK(BM_RivalDecisions)->Args({3, 1})->Args({7, 1})->Args({7, 47})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kavro

BENCHMARK_MAIN();
