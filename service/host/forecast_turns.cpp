// Forecast_turns: a running forecast and the newest request behind it, per seat.
#include "service/host/forecast_turns.h"

namespace kavro {

bool Forecast_turns::take(std::int64_t seat, Mutex& mutex) {
  Turn& turn = turns_[seat];
  if (turn.running) {
    const std::uint64_t ticket = ++tickets_;
    turn.newest = ticket;
    changed_.notify_all();  // the request this one replaces gives up
    while (turn.running && turn.newest == ticket) changed_.wait(mutex);
    if (turn.newest != ticket) return false;
    turn.newest = 0;
  }
  turn.running = true;
  return true;
}

void Forecast_turns::done(std::int64_t seat) {
  turns_[seat].running = false;
  changed_.notify_all();
}

int Forecast_turns::waiting(std::int64_t seat) const {
  const auto found = turns_.find(seat);
  return found != turns_.end() && found->second.newest != 0 ? 1 : 0;
}

}  // namespace kavro
