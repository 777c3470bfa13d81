// duration_text: a time span written with unit suffixes, as the trace shows it.
#pragma once

#include <chrono>
#include <string>

namespace kavro {

// The span with the largest fitting unit and only the decimals it needs: 850ns, 12.5µs,
// 350.2ms, 1.5s, 1m2.5s, 1h0m3s.
std::string duration_text(std::chrono::nanoseconds span);

}  // namespace kavro
