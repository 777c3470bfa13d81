// The command line of kavro-batch: the setup panel's settings and what drives the player.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace kavro {

struct Batch_options {
  std::int64_t rivals = 3;            ///< computer rivals, 0 to 7
  std::string difficulty = "normal";  ///< the rivals' difficulty
  std::int64_t months = 24;           ///< months to run (the game's length when 12, 24 or 48)
  std::int64_t seed = 1;              ///< the game's seed, 1 or more
  std::string rules = "standard";     ///< "standard", "neutral" or a rules file
  std::int64_t population = 0;        ///< customers; 0 keeps the shipped configuration's
  std::string strategy;               ///< a named player strategy, or
  std::string decisions_file;         ///< a JSON array of the player's decisions, one per month
  std::string output;                 ///< the CSV file; empty writes to standard output
};

inline constexpr std::string_view batch_usage =
    "usage: kavro-batch (--strategy NAME | --decisions FILE.json) [--rivals 0-7] [--difficulty easy|normal|hard]\n"
    "                   [--months N] [--seed N] [--rules standard|neutral|FILE.json] [--population N]\n"
    "                   [--output FILE.csv]\n";

// Reads the arguments after the program's name; fails with a text naming the faulty argument.
[[nodiscard]] std::expected<Batch_options, std::string> parse_batch_options(
    std::span<const std::string_view> arguments);

}  // namespace kavro
