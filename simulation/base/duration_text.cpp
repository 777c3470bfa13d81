// duration_text: a time span written with unit suffixes, as the trace shows it.
#include "simulation/base/duration_text.h"

#include <cstdint>

namespace kavro {
namespace {

// value / unit with up to `digits` decimals, trailing zeros dropped.
std::string decimal(std::int64_t value, std::int64_t unit, std::size_t digits) {
  std::string text = std::to_string(value / unit);
  std::string fraction = std::to_string(value % unit);
  fraction.insert(0, digits - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  return fraction.empty() ? text : text + "." + fraction;
}

}  // namespace

std::string duration_text(std::chrono::nanoseconds span) {
  constexpr std::int64_t microsecond = 1'000, millisecond = 1'000'000, second = 1'000'000'000;
  constexpr std::int64_t minute = 60 * second, hour = 60 * minute;
  std::int64_t ns = span.count();
  const std::string sign = ns < 0 ? "-" : "";
  if (ns < 0) ns = -ns;
  if (ns == 0) return "0s";
  if (ns < microsecond) return sign + std::to_string(ns) + "ns";
  if (ns < millisecond) return sign + decimal(ns, microsecond, 3) + "µs";
  if (ns < second) return sign + decimal(ns, millisecond, 6) + "ms";
  std::string text = sign;
  if (ns >= hour) text += std::to_string(ns / hour) + "h";
  if (ns >= minute) text += std::to_string(ns % hour / minute) + "m";
  return text + decimal(ns % minute, second, 9) + "s";
}

}  // namespace kavro
