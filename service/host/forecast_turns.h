// Forecast_turns: one forecast at a time per seat, the newest waiting behind it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>

#include "simulation/base/mutex.h"

namespace kavro {

// A player dragging a slider asks for a forecast at every stop. Each seat has at most one forecast
// being made and one waiting; a newer request takes the waiting one's place, since only the newest
// sliders matter. However many players drag, the month so waits for at most one forecast a seat.
// Every call is made with the owner's mutex held; waiting lets go of it.
class Forecast_turns {
 public:
  // Waits until `seat` may make its forecast; false when a newer request of the same seat took
  // this one's place meanwhile. After true, done(seat) must follow.
  [[nodiscard]] bool take(std::int64_t seat, Mutex& mutex);
  // The forecast of `seat` is made: the one waiting behind it may go.
  void done(std::int64_t seat);
  // Requests of `seat` waiting behind the one being made: 0 or 1.
  int waiting(std::int64_t seat) const;

 private:
  struct Turn {
    bool running = false;
    std::uint64_t newest = 0;  ///< the ticket of the request waiting, 0 for none
  };
  std::map<std::int64_t, Turn> turns_;  // a map, so a waiting request's Turn stays where it is
  std::uint64_t tickets_ = 0;
  std::condition_variable_any changed_;
};

}  // namespace kavro
