// A player policy with numbers for its levers, for the balance's search for strategies that
// break the game: "policy:price=1.2,promotion=0.05,..." names one as a strategy.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace kavro {

// Every lever a policy sets; a lever left out keeps the value of "steady".
struct Player_policy {
  float price = 1;        ///< asked price over the others' average
  float stock_cut = 1;    ///< price factor while the unsold stock exceeds half of last month's sales
  float promotion = 0;    ///< promotion budget, share of last month's revenue
  float development = 0;  ///< quality development budget, share of last month's revenue
  float training = 0;     ///< production training a month
  float hours = 0;        ///< daily production hours; 0 makes about what sells, as "steady"
  float machines = 5;     ///< machines held at most, one bought a month when short of output
  float borrowing = 0;    ///< bank loan taken a month
  float material = 1;     ///< material quality
  float ecology = 35;     ///< percentage of ecological energy
};

// The policy a strategy name describes ("policy:" and lever=value pairs separated by commas);
// fails with a text naming the faulty lever, also for a name that is no policy.
[[nodiscard]] std::expected<Player_policy, std::string> parse_policy(std::string_view name);

}  // namespace kavro
