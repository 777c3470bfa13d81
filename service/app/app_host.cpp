// App: the companies of a hosted game, which the host's lobby hands between players and rivals.
#include <algorithm>
#include <utility>

#include "service/app/app.h"
#include "service/app/check_request.h"
#include "service/saves/save_names.h"
#include "simulation/rivals/roster.h"

namespace kavro {

Status App::Hand_to_player(std::int64_t company, std::string name) {
  Mutex_lock lock(mutex_);
  if (Status valid = check_company(played_, company); !valid) return valid;
  std::erase_if(game().Rivals.items(), [&](const Rival& rival) { return rival.Company == company; });
  game().Companies[static_cast<std::size_t>(company)].Name = std::move(name);
  return {};
}

Status App::Hand_to_rival(std::int64_t company) {
  Mutex_lock lock(mutex_);
  if (Status valid = check_company(played_, company); !valid) return valid;
  if (company == 0) return error("the host's own company stays the host's");
  if (std::ranges::any_of(game().Rivals.items(), [&](const Rival& rival) { return rival.Company == company; }))
    return {};
  // The character the setup would have dealt a rival of this company, so the game's seed still
  // decides everything a rival does.
  Game_setup every_rival = game().Setup;
  every_rival.Rivals = most_rivals;
  Rival rival = deal_rivals(every_rival).items()[static_cast<std::size_t>(company - 1)];
  game().Rivals.push_back(std::move(rival));
  std::ranges::sort(game().Rivals.items(), {}, &Rival::Company);
  return {};
}

void App::Set_save_seats(std::string seats) {
  Mutex_lock lock(seats_mutex_);
  save_seats_ = std::move(seats);
}

std::string App::save_seats() {
  Mutex_lock lock(seats_mutex_);
  return save_seats_;
}

std::expected<std::string, std::string> App::Read_saved_seats(std::string name) {
  Mutex_lock lock(mutex_);
  if (Status valid = check_save_name(name); !valid) return std::unexpected(valid.error());
  autosaver_.wait();
  return read_save_seats(saves_folder_ / save_file_name(name));
}

}  // namespace kavro
