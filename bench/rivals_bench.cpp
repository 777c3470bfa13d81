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
  Undoable_game played(make_game(setup, shipped_config_with_population(2'000)).value());
  Game_state& game = played.game();
  {
    Quiet_trace quiet;  // the months' trace
    for (std::int64_t month = 0; month < state.range(1); ++month) {
      game.Current_decisions[0] = quiet_decisions();
      game.Decisions_submitted[0] = true;
      if (!trigger_month_with_rivals(played)) state.SkipWithError("a month failed");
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
