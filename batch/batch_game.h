// One batch game: made from the options, the player driven month by month, rows written as CSV.
#pragma once

#include <expected>
#include <ostream>
#include <string>

#include "batch/batch_options.h"
#include "simulation/records/sim_config.h"

namespace kavro {

// What went wrong: a bad file (exit code 2) or a month the game refused (exit code 1).
struct Batch_failure {
  int exit_code = 1;
  std::string text;
};

// The shipped configuration with `population` customers (0 keeps the shipped size), scaled as
// with_customers scales it, so the companies' output meets the same demand as in a played game.
[[nodiscard]] Sim_config batch_config(std::int64_t population);

// Runs the game the options describe, writing the CSV header and one row per company and month
// to `csv` and a line per month to `progress`. Stops early when the player's bankruptcy ends it.
[[nodiscard]] std::expected<void, Batch_failure> run_batch_game(const Batch_options& options, std::ostream& csv,
                                                                std::ostream& progress);

}  // namespace kavro
