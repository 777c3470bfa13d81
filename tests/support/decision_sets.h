// Named sets of decisions for the months that tests, benchmarks and fuzzers run.
#pragma once

#include "simulation/records/decisions.h"

namespace kavro {

// Decisions that change nothing: everyone at 8 hours, material of quality 1, no promotion, hires,
// loans or investments.
Decisionsold quiet_decisions();

// Quiet decisions with the pay of a company that keeps its staff: 60,000 a year in production and
// 80,000 in marketing.
Decisionsold sound_decisions();

// Decisions a player could submit: quiet ones with some promotion (10,000), half the energy
// ecological and a pay of 30,000 a year in both groups.
Decisionsold sensible_decisions();

}  // namespace kavro
