// Named sets of decisions for tests, benchmarks and fuzzers.
#include "tests/support/decision_sets.h"

namespace kavro {

// Supplies ready-made decision records by layering: this base set fills in hours and quality, and
// the other two sets copy it and override pay or spending, so a value changed here reaches all
// three.
Decisionsold quiet_decisions() {
  Decisionsold decisions;
  decisions.Working_hours_for_production = 8.0f;
  decisions.Working_hours_for_marketing = 8.0f;
  decisions.Material_quality = 1.0f;
  return decisions;
}

Decisionsold sound_decisions() {
  Decisionsold decisions = quiet_decisions();
  decisions.Base_pay_for_production = 60000;
  decisions.Base_pay_for_marketing = 80000;
  return decisions;
}

Decisionsold sensible_decisions() {
  Decisionsold decisions = quiet_decisions();
  // The 8-hour days and quality 1 carry over.
  decisions.Marketing = 10000;
  decisions.Percentage_of_ecological_energy = 50;
  decisions.Base_pay_for_production = 30000;
  decisions.Base_pay_for_marketing = 30000;
  return decisions;
}

}  // namespace kavro
