// Shared pieces of the benchmark programs: the shipped configuration and memory figures.
#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "simulation/json/json.h"
#include "simulation/records/sim_config.h"

#include <unistd.h>

namespace kavro::bench {

// The shipped sim_config.json with another population size.
inline Sim_config shipped_config(std::int64_t customers) {
  std::ifstream file(std::string(KAVRO_SOURCE_DIR) + "/simulation/config/sim_config.json", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  Sim_config config;
  json::read_text(text.str(), config);
  config.Population_size = customers;
  return config;
}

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

// The month's trace would flood the output: both streams go to /dev/null while it lives.
class Quiet_streams {
 public:
  Quiet_streams() : out_(dup(1)), err_(dup(2)) {
    std::fflush(stdout);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
  }
  ~Quiet_streams() {
    std::fflush(stdout);
    dup2(out_, 1);
    dup2(err_, 2);
    close(out_);
    close(err_);
  }
  Quiet_streams(const Quiet_streams&) = delete;
  Quiet_streams& operator=(const Quiet_streams&) = delete;

 private:
  int out_;
  int err_;
};

}  // namespace kavro::bench
