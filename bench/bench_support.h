// Shared pieces of the benchmark programs: memory figures, and the test support library.
#pragma once

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "tests/support/decision_sets.h"
#include "tests/support/quiet_trace.h"
#include "tests/support/shipped_settings.h"

namespace kavro::bench {

// A line of /proc/self/status in MB ("VmRSS" now, "VmHWM" the peak so far).
inline double status_mb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(key + ":")) return std::stod(line.substr(key.size() + 1)) / 1024.0;
  }
  return 0;
}

// ns per customer, the resident memory now and at its peak.
inline void report(benchmark::State& state, std::int64_t customers) {
  state.counters["ns_per_customer"] = benchmark::Counter(
      static_cast<double>(customers), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["rss_MB"] = status_mb("VmRSS");
  state.counters["peak_rss_MB"] = status_mb("VmHWM");
}

}  // namespace kavro::bench
