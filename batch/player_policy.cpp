// Reading a player policy from its strategy name.
#include "batch/player_policy.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace kavro {
namespace {

// Reads a policy name into a Player_policy by way of a table that ties each lever's name to the
// member it sets and to its inclusive range. The parser starts from the default policy and
// overwrites one member per pair, so levers left out keep their defaults and the bare prefix gives
// the default policy. A new lever needs a table entry besides its member, and no change to the
// parser.
struct Lever {
  std::string_view name;
  float Player_policy::* member;
  float lowest, highest;  ///< within the month's decision ranges
};

constexpr std::array<Lever, 10> levers{{
    {"price", &Player_policy::price, 0.1f, 100},
    {"stock_cut", &Player_policy::stock_cut, 0.1f, 10},
    {"promotion", &Player_policy::promotion, 0, 10},
    {"development", &Player_policy::development, 0, 10},
    {"training", &Player_policy::training, 0, 1e9f},
    {"hours", &Player_policy::hours, 0, 24},
    {"machines", &Player_policy::machines, 0, 1000},
    {"borrowing", &Player_policy::borrowing, 0, 1e9f},
    {"material", &Player_policy::material, 0, 10},
    {"ecology", &Player_policy::ecology, 0, 100},
}};

constexpr std::string_view prefix = "policy:";

}  // namespace

std::expected<Player_policy, std::string> parse_policy(std::string_view name) {
  if (!name.starts_with(prefix)) return std::unexpected("a policy starts with " + std::string(prefix));
  Player_policy policy;
  std::string_view rest = name.substr(prefix.size());
  // For "price=1.2,promotion=0.05" the first pass takes "price=1.2" and leaves "promotion=0.05".
  // One trailing comma is accepted because nothing remains after it, while a doubled comma gives
  // an empty key and fails.
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view pair = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    const std::size_t equals = pair.find('=');
    const std::string_view key = pair.substr(0, equals);
    const Lever* lever = nullptr;
    for (const Lever& known : levers) {
      if (known.name == key) lever = &known;
    }
    // The missing equals sign must be caught before the value is cut out: npos + 1 wraps to 0, and
    // the whole pair would be taken as the value.
    if (lever == nullptr || equals == std::string_view::npos) {
      return std::unexpected("unknown policy lever " + std::string(key));
    }
    const std::string_view text = pair.substr(equals + 1);
    float value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The range test is written as a negation so that "nan", which from_chars accepts, is refused:
    // every comparison with it is false.
    if (fault != std::errc{} || end != text.data() + text.size() ||
        !(value >= lever->lowest && value <= lever->highest)) {
      return std::unexpected("policy lever " + std::string(key) + " must be a number from " +
                             std::to_string(lever->lowest) + " to " + std::to_string(lever->highest));
    }
    policy.*(lever->member) = value;
  }
  return policy;
}

}  // namespace kavro
