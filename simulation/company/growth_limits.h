// Limits to a month's growth under the rules: what one month's training or development adds.
#pragma once

#include <cmath>

namespace kavro {

// The gain of a level (a skill, the development factor) that the plain game would raise by
// `plain` this month, when a month may add at most `most_share` of the level. Learning takes
// time: each franc adds less than the one before, so the gain approaches the limit and never
// passes it; a small gain is almost the plain one. A level or limit of 0 or less gains nothing.
inline float limited_gain(float level, float plain, float most_share) {
  const float most = level * most_share;
  if (!(most > 0) || !(plain > 0)) return 0.0f;
  return most * -std::expm1(-plain / most);
}

}  // namespace kavro
