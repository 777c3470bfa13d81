// Reading kavro-batch's command line.
#include "batch/batch_options.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "batch/player_policy.h"
#include "batch/player_strategies.h"
#include "simulation/rivals/characters.h"

namespace kavro {
namespace {

// Turns the command line into Batch_options, taking the arguments as pairs of option and value.
// Each option name is checked against a fixed list before its value is looked at, then numbers go
// through a range check and strategies through the same name list and policy parser that later
// drive the player. The first fault ends the reading with its text. File names are only stored
// here, so a missing file shows up later, and an option given twice keeps its last value.
[[nodiscard]] std::expected<std::int64_t, std::string> whole_number(std::string_view option, std::string_view text,
                                                                    std::int64_t lowest, std::int64_t highest) {
  std::int64_t value = 0;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end must be compared too: "12x"
  // reads as 12 but leaves the x and is refused. Empty text, a leading plus and a number too large
  // for 64 bits also fail.
  if (fault != std::errc{} || end != text.data() + text.size() || value < lowest || value > highest) {
    return std::unexpected(std::string(option) + " must be a whole number from " + std::to_string(lowest) + " to " +
                           std::to_string(highest));
  }
  return value;
}

// Every option takes a value.
constexpr std::array<std::string_view, 9> option_names{"--rivals",     "--months",     "--seed",
                                                       "--population", "--difficulty", "--rules",
                                                       "--strategy",   "--decisions",  "--output"};

// Empty for a known strategy or a sound policy, else what is wrong with it.
std::string strategy_fault(std::string_view name) {
  // Listed names are tried first, so only a name outside the list has to carry the policy prefix.
  for (std::string_view known : player_strategy_names()) {
    if (known == name) return {};
  }
  if (!name.starts_with("policy:")) return "unknown strategy " + std::string(name);
  const auto policy = parse_policy(name);
  return policy ? std::string{} : policy.error();
}

}  // namespace

std::expected<Batch_options, std::string> parse_batch_options(std::span<const std::string_view> arguments) {
  Batch_options options;
  for (std::size_t i = 0; i < arguments.size(); i += 2) {
    const std::string_view option = arguments[i];
    if (std::ranges::find(option_names, option) == option_names.end()) {
      return std::unexpected("unknown option " + std::string(option));
    }
    if (i + 1 >= arguments.size()) return std::unexpected(std::string(option) + " needs a value");
    const std::string_view value = arguments[i + 1];
    // Starts as a success so that the text options, which never assign it, pass the check at the
    // end of the loop. A failed number stores 0 in the options for a moment, but that check
    // returns before they can be used.
    std::expected<std::int64_t, std::string> number{0};
    if (option == "--rivals") {
      number = whole_number(option, value, 0, 7);
      options.rivals = number.value_or(0);
    } else if (option == "--months") {
      number = whole_number(option, value, 1, 1200);
      options.months = number.value_or(0);
    } else if (option == "--seed") {
      // The upper bound is 9007199254740991; whole numbers up to it pass through a double
      // unchanged.
      number = whole_number(option, value, 1, (std::int64_t{1} << 53) - 1);
      options.seed = number.value_or(0);
    } else if (option == "--population") {
      number = whole_number(option, value, 1, 100000000);
      options.population = number.value_or(0);
    } else if (option == "--difficulty") {
      if (!find_difficulty(value)) return std::unexpected("--difficulty must be easy, normal or hard");
      options.difficulty = value;
    } else if (option == "--rules") {
      options.rules = value;
    } else if (option == "--strategy") {
      if (const std::string fault = strategy_fault(value); !fault.empty()) return std::unexpected(fault);
      options.strategy = value;
    } else if (option == "--decisions") {
      options.decisions_file = value;
    } else {
      // Only --output is left at this point. A name added to option_names without a branch of its
      // own would end up here and overwrite the output file's name.
      options.output = value;
    }
    if (!number) return std::unexpected(number.error());
  }
  // The two sides are equal when both options are missing or both are given, and either case is
  // refused. An empty --decisions value counts as missing.
  if (options.strategy.empty() == options.decisions_file.empty()) {
    return std::unexpected("give either --strategy or --decisions");
  }
  return options;
}

}  // namespace kavro
