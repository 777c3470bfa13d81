// What a seat of a hosted game may do with each of the game service's published methods.
#pragma once

#include <string_view>

namespace kavro {

enum class Seat_access {
  market,                 ///< published figures: every seat, spectators too
  own_company,            ///< the first argument is a company, and only the seat's own is served
  own_company_or_market,  ///< as own_company, or company -1 for the whole market's figures
  host,                   ///< the host's seat alone
  none,  ///< nobody through a seat: the lobby has its own form of it (running, undoing, saving a month)
};

// The access of the published method `name`; `none` for a name the table does not list, so a
// method published later stays closed to players until someone decides otherwise.
Seat_access seat_access(std::string_view name);

}  // namespace kavro
