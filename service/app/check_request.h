// The common checks of the game service's queries, each failing with the page's error text.
#pragma once

#include <cstdint>

#include "service/play/undoable_game.h"
#include "simulation/base/status.h"

namespace kavro {

// "game hasn't loaded yet" before the first game; "invalid company" for a number outside the
// game's companies.
[[nodiscard]] Status check_company(const Undoable_game& played, std::int64_t company);

// check_company, then "this step hasn't been simulated yet" for a month after the game's Step and
// "step cannot be less than 0" below 0. A step that passes addresses the company's report and
// decision history of that month.
[[nodiscard]] Status check_request(const Undoable_game& played, std::int64_t company, std::int64_t step);

// check_request without the company: for the whole market's figures of a month.
[[nodiscard]] Status check_market_request(const Undoable_game& played, std::int64_t step);

}  // namespace kavro
