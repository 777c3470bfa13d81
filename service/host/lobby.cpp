// Lobby: seats, joining, the checks of every call and the month that runs when everyone is ready.
#include "service/host/lobby.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <tuple>
#include <utility>

#include "service/app/app.h"
#include "service/host/seat_access.h"
#include "service/host/secrets.h"
#include "simulation/json/json.h"
#include "simulation/records/all.h"
#include "simulation/rivals/roster.h"
#include "simulation/save/binary_form.h"

namespace kavro {
namespace {

constexpr std::size_t longest_player_name = 40;
constexpr std::int64_t longest_turn_timer_seconds = 3600;
// The player's own company and the most rivals a game takes. Human seats come out of the same
// total, because start creates them as rivals first.
constexpr std::int64_t most_companies = 1 + most_rivals;

// A refusal by a rule of the lobby. Its kind must differ from unknown_method, which seat_call
// takes as the sign to try the game's own methods.
Call_result failed(std::string text) { return std::unexpected(Call_error{Call_error_kind::failed, std::move(text)}); }

// The arguments of a lobby method, read from their JSON array as the method table reads a game
// method's.
template <class... T>
std::expected<std::tuple<T...>, Call_error> read_arguments(std::string_view name, std::string_view arguments_json) {
  const auto parsed = json::parse(arguments_json);
  const std::string method(name);
  if (!parsed)
    return std::unexpected(
        Call_error{Call_error_kind::bad_arguments, "the arguments of " + method + " are not valid JSON"});
  constexpr std::size_t count = sizeof...(T);
  // The count must match exactly, so a method without arguments still needs an empty array, and
  // extra elements are refused like absent ones.
  if (parsed->kind != json::Value::Kind::array || parsed->elements.size() != count)
    return std::unexpected(Call_error{
        Call_error_kind::bad_arguments,
        method + " takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") + " in a JSON array"});
  std::tuple<T...> values{};
  std::size_t bad = 0;
  Status read;
  // Reads the elements from left to right into the tuple and stops at the first that is null or
  // does not fit, keeping its position counted from 1. For three texts given as ["AB", null, "X"],
  // bad becomes 2 and the third is not read.
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((bad == 0 && (parsed->elements[I].kind == json::Value::Kind::null ||
                   !(read = json::read_input(parsed->elements[I], std::get<I>(values))))
          ? bad = I + 1
          : 0),
     ...);
  }(std::index_sequence_for<T...>{});
  if (bad != 0)
    return std::unexpected(Call_error{Call_error_kind::bad_arguments,
                                      "argument " + std::to_string(bad) + " of " + method + " is missing or wrong"});
  return values;
}

// The first argument of a game method, when it is a whole number: the company it addresses.
std::optional<std::int64_t> company_argument(std::string_view arguments_json) {
  // Anything but an array starting with a whole number gives no company, and game_method then
  // refuses the call, since nothing equals the seat's own company.
  const auto parsed = json::parse(arguments_json);
  if (!parsed || parsed->kind != json::Value::Kind::array || parsed->elements.empty()) return std::nullopt;
  std::int64_t company = 0;
  if (!json::read_input(parsed->elements[0], company)) return std::nullopt;
  return company;
}

// The limit itself is allowed: a player's name of size 40 passes and one of 41 is refused.
Status check_name(const std::string& name, std::string_view what, std::size_t longest) {
  if (name.empty()) return error(std::string(what) + " is empty");
  if (name.size() > longest)
    return error(std::string(what) + " is longer than " + std::to_string(longest) + " characters");
  return {};
}

std::string upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold for bytes outside ASCII.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// The month thread starts as soon as months_ is built and goes straight into run_months, so the
// members it uses must be initialised before it.
Lobby::Lobby(App& app, const Method_table& methods, Lobby_network network)
    : app_(app), methods_(methods), network_(std::move(network)), months_([this] { run_months(); }) {}

Lobby::~Lobby() {
  {
    Mutex_lock lock(mutex_);
    stopping_ = true;
    if (hosting_) network_.close();
  }
  // Wakes the month thread so it sees stopping_. It looks at the flag only between months, so a
  // month that is under way is finished before the join returns.
  changed_.notify_all();
  months_.join();
}

bool Lobby::is_host_call(std::string_view name) { return name == "Host_game" || name == "Get_network_addresses"; }

// Serves the calls that need no seat, as nobody has one before a game is hosted. Any name other
// than Get_network_addresses is taken for Host_game, so callers ask is_host_call first.
Call_result Lobby::host_call(std::string_view name, std::string_view arguments_json) {
  if (name == "Get_network_addresses") {
    if (auto read = read_arguments<>(name, arguments_json); !read) return std::unexpected(read.error());
    return json::write(network_.addresses());
  }
  auto read = read_arguments<Host_setup>(name, arguments_json);
  if (!read) return std::unexpected(read.error());
  return host_game(std::get<0>(*read));
}

// Every check comes before network_.open, and the lobby's state changes only after the port is
// open, so a refused or failed attempt leaves the lobby as it was.
Call_result Lobby::host_game(const Host_setup& setup) {
  Mutex_lock lock(mutex_);
  if (hosting_) return failed("a game is hosted already; stop hosting it first");
  if (busy_) return failed("the game is busy; try again in a moment");
  if (Status valid = check_game_setup(setup.Setup); !valid) return failed(valid.error());
  if (Status valid = check_name(setup.Name, "the host's name", longest_player_name); !valid)
    return failed(valid.error());
  if (setup.Human_seats < 2 || setup.Human_seats > most_companies) return failed("human seats must be between 2 and 8");
  // The bound covers both kinds together: with a limit of 8, three human seats and five rivals
  // fit, three and six do not.
  if (setup.Human_seats + setup.Setup.Rivals > most_companies)
    return failed("human seats and rivals make at most 8 companies");
  if (setup.Turn_timer_seconds < 0 || setup.Turn_timer_seconds > longest_turn_timer_seconds)
    return failed("the turn timer must be between 0 (none) and 3600 seconds");
  if (setup.Address.empty()) return failed("choose the address to host the game on");
  if (setup.Port < 0 || setup.Port > 65535) return failed("the port must be between 0 and 65535");
  const auto port = network_.open(setup.Address, static_cast<int>(setup.Port));
  if (!port) return failed(port.error());

  hosting_ = true;
  started_ = false;
  setup_ = setup;
  // The port really opened replaces the one asked for, which may have been 0; join_link and the
  // saved address read it from here.
  setup_.Port = *port;
  join_code_ = new_join_code();
  seats_.clear();
  // The token itself goes out only in the answer. The seat keeps its hash, which is also what a
  // save stores.
  const std::string token = new_seat_token();
  Seat_entry host;
  // The host is seat 0 and company 0, at the front of seats_. load relies on that place, and join
  // hands out companies from 1 up.
  host.view.Seat = 0;
  host.view.Company = 0;
  host.view.Name = setup.Name;
  host.view.Company_name = setup.Setup.Company_name;
  host.view.Host = true;
  host.token_hash = sha256_hex(token);
  host.last_seen = Clock::now();
  seats_.push_back(host);

  Hosting hosting;
  hosting.Join_code = join_code_;
  hosting.Address = setup.Address;
  hosting.Port = *port;
  hosting.Link = join_link();
  hosting.Host = {token, view_of(seats_.front())};
  event("hosting", setup.Name + " hosts a game");
  return json::write(hosting);
}

// Finds the seat by the hash of its token. The pointer is good only while the lock is held,
// because a join or a load can move or replace the seats.
std::expected<Lobby::Seat_entry*, std::string> Lobby::seat_of(std::string_view token) {
  if (token.empty()) return std::unexpected("this call needs the seat token of a joined player");
  // Every seat is compared, found or not, so the time taken says nothing about the token.
  const std::string hash = sha256_hex(token);
  Seat_entry* found = nullptr;
  for (Seat_entry& seat : seats_)
    if (same_secret(hash, seat.token_hash)) found = &seat;
  if (found == nullptr) return std::unexpected("this seat token is not valid in this game");
  if (found->removed) return std::unexpected("this player was removed from the game");
  return found;
}

// Entry for all calls of a hosted game, made under the lobby's lock. Methods that run long unlock
// mutex_ themselves and must lock it again before they return, because the Mutex_lock here
// releases it at the end.
Call_result Lobby::seat_call(std::string_view seat_token, std::string_view name, std::string_view arguments_json,
                             const std::string& peer) {
  Mutex_lock lock(mutex_);
  // Joining comes before the token check, since the caller gets a token only from this call.
  if (name == "Join_game" || name == "Watch_game") return join(name, arguments_json, peer);
  auto seat = seat_of(seat_token);
  if (!seat) return failed(seat.error());
  (*seat)->last_seen = Clock::now();
  Call_result own = lobby_method(**seat, name, arguments_json);
  // Only unknown_method passes on to the game's methods; a lobby method that refused has given the
  // final answer.
  if (own || own.error().kind != Call_error_kind::unknown_method) return own;
  return game_method(**seat, name, arguments_json);
}

// Checks the code first and the seat afterwards, so someone without the code learns nothing about
// names or free seats. The entry is added only when every check has passed.
Call_result Lobby::join(std::string_view name, std::string_view arguments_json, const std::string& peer) {
  const bool spectator = name == "Watch_game";
  std::string code, player, company;
  if (spectator) {
    auto read = read_arguments<std::string, std::string>(name, arguments_json);
    if (!read) return std::unexpected(read.error());
    std::tie(code, player) = std::move(*read);
  } else {
    auto read = read_arguments<std::string, std::string, std::string>(name, arguments_json);
    if (!read) return std::unexpected(read.error());
    std::tie(code, player, company) = std::move(*read);
  }
  if (!hosting_) return failed("no game is hosted here");
  const auto now = Clock::now();
  // Asked before the code is compared: once an address has used up its wrong codes, even the right
  // one is refused until the oldest expires.
  if (!guard_.allows(peer, now)) return failed("too many wrong join codes from this address; try again in a minute");
  if (!same_secret(upper(code), join_code_)) {
    guard_.record_wrong(peer, now);
    return failed("wrong join code");
  }
  if (Status valid = check_name(player, "the player's name", longest_player_name); !valid) return failed(valid.error());

  Seat_entry seat;
  // Removed seats stay in the list, so its size is a number not yet given and a seat's number is
  // always its index.
  seat.view.Seat = static_cast<std::int64_t>(seats_.size());
  seat.view.Name = player;
  if (spectator) {
    // Spectators may come before or after the start and keep company -1; only those not removed
    // count against the limit.
    if (std::ranges::count_if(seats_, [](const Seat_entry& s) { return s.view.Spectator && !s.removed; }) >=
        static_cast<std::ptrdiff_t>(most_spectators))
      return failed("this game has as many spectators as it takes");
    seat.view.Spectator = true;
  } else {
    if (started_) return failed("the game has started; players rejoin with their seat, others may watch");
    if (Status valid = check_name(company, "the company's name", longest_company_name); !valid)
      return failed(valid.error());
    // Takes the lowest company no present seat holds. With four human seats, companies 1 and 3
    // taken and the player of 2 removed, the newcomer gets 2.
    std::int64_t free = -1;
    for (std::int64_t c = 1; c < setup_.Human_seats && free < 0; ++c)
      if (std::ranges::none_of(seats_, [&](const Seat_entry& s) { return !s.removed && s.view.Company == c; }))
        free = c;
    if (free < 0) return failed("every seat of this game is taken");
    if (std::ranges::any_of(seats_, [&](const Seat_entry& s) { return !s.removed && s.view.Company_name == company; }))
      return failed("another player's company has that name");
    seat.view.Company = free;
    seat.view.Company_name = company;
  }
  const std::string token = new_seat_token();
  seat.token_hash = sha256_hex(token);
  seat.last_seen = now;
  seats_.push_back(seat);
  // The bytes handed to the app are a copy of the seats, so they must be made again after each
  // change or the next save would lack this player.
  keep_seats_in_saves();
  event(spectator ? "watching" : "joined",
        spectator ? player + " watches the game" : player + " joined with " + company);
  changed_.notify_all();
  return json::write(Seat_ticket{token, view_of(seats_.back())});
}

// Handles the methods that belong to the lobby itself. An unknown_method error at the end tells
// seat_call to look among the game's methods.
Call_result Lobby::lobby_method(Seat_entry& seat, std::string_view name, std::string_view arguments_json) {
  // Gives the refusal to return, or nothing when the seat is the host's and the call may go on.
  const auto only_host = [&](std::string what) -> std::optional<Call_result> {
    if (!seat.view.Host) return failed("only the host may " + what);
    return std::nullopt;
  };
  if (name == "Get_lobby") {
    if (auto read = read_arguments<>(name, arguments_json); !read) return std::unexpected(read.error());
    return json::write(state_for(seat));
  }
  if (name == "Get_events") {
    auto read = read_arguments<std::int64_t>(name, arguments_json);
    if (!read) return std::unexpected(read.error());
    return json::write(events_.after(std::get<0>(*read), seat.view.Seat));
  }
  if (name == "Wait_for_events") {
    auto read = read_arguments<std::int64_t, std::int64_t>(name, arguments_json);
    if (!read) return std::unexpected(read.error());
    const auto [after, milliseconds] = *read;
    if (milliseconds < 0 || milliseconds > longest_wait.count())
      return failed("the wait must be between 0 and " + std::to_string(longest_wait.count()) + " milliseconds");
    return wait_for_events(seat, after, std::chrono::milliseconds(milliseconds));
  }
  if (name == "Leave_game") {
    // Clearing both times makes view_of show the seat as disconnected at once, although seat_call
    // has just refreshed last_seen. The seat and its token remain, so the player can come back;
    // until then an unready seat still holds up a month without a timer.
    seat.last_seen = seat.held_until = {};
    event("left", seat.view.Name + " left");
    return std::string("null");
  }
  if (name == "Set_ready") return set_ready(seat, arguments_json);
  if (name == "Set_unready") {
    if (auto read = read_arguments<>(name, arguments_json); !read) return std::unexpected(read.error());
    if (!is_player(seat)) return failed("only a player's seat can be ready");
    if (busy_) return failed("the month is running");
    // The event is sent only when the seat was ready, so repeated calls do not fill the log.
    if (seat.view.Ready) event("unready", seat.view.Name + " is deciding again");
    seat.view.Ready = false;
    return std::string("null");
  }
  if (name == "Start_hosted_game") {
    if (auto refused = only_host("start the game")) return *refused;
    if (auto read = read_arguments<>(name, arguments_json); !read) return std::unexpected(read.error());
    return start();
  }
  if (name == "Remove_player" || name == "Hand_seat_to_rival") {
    const bool removing = name == "Remove_player";
    if (auto refused = only_host(removing ? "remove a player" : "hand a seat to a rival")) return *refused;
    auto read = read_arguments<std::int64_t>(name, arguments_json);
    if (!read) return std::unexpected(read.error());
    return hand_to_rival(std::get<0>(*read), removing);
  }
  if (name == "Undo_month") {
    if (auto refused = only_host("undo a month")) return *refused;
    if (auto read = read_arguments<>(name, arguments_json); !read) return std::unexpected(read.error());
    return undo();
  }
  if (name == "Save_hosted_game" || name == "Load_hosted_game") {
    const bool saving = name == "Save_hosted_game";
    if (auto refused = only_host(saving ? "save the game" : "load a game")) return *refused;
    auto read = read_arguments<std::string>(name, arguments_json);
    if (!read) return std::unexpected(read.error());
    if (!saving) return load(std::get<0>(*read));
    if (!started_) return failed("the game has not started");
    // The seats go into the save with it (keep_seats_in_saves), hashed.
    mutex_.unlock();
    Call_result saved = methods_.call("Save_game", "[" + json::write(std::get<0>(*read)) + "]");
    mutex_.lock();
    return saved;
  }
  if (name == "Stop_hosting") {
    if (auto refused = only_host("stop hosting")) return *refused;
    if (auto read = read_arguments<>(name, arguments_json); !read) return std::unexpected(read.error());
    // Cleared before the event, because the event wakes the held waits and they end when they find
    // hosting_ false. Only then can close finish waiting for their requests.
    hosting_ = false;
    app_.Set_save_seats("");
    event("stopped", "The host stopped hosting the game");
    // The listener waits for the requests it holds, which need the lock to be answered.
    mutex_.unlock();
    network_.close();
    mutex_.lock();
    return std::string("null");
  }
  return std::unexpected(Call_error{Call_error_kind::unknown_method, ""});
}

// Holds the request until there is an event for this seat, events were missed, hosting stops,
// waits are ended or the time is up. A wait of 0 milliseconds answers at once with what is there.
Call_result Lobby::wait_for_events(Seat_entry& seat, std::int64_t after, std::chrono::milliseconds longest) {
  // The seat counts as connected while its request is held. Joins may move the seats while the
  // lock is let go, so the seat is found again by its number and token afterwards.
  const std::int64_t number = seat.view.Seat;
  const std::string token_hash = seat.token_hash;
  const auto deadline = Clock::now() + longest;
  seat.held_until = deadline;
  Lobby_events read = events_.after(after, number);
  while (read.Events.items().empty() && !read.Missed && hosting_ && !waits_ended_ && Clock::now() < deadline) {
    // Every new event wakes every held request, also those it is not meant for, so the log is read
    // again and the loop goes on if nothing came for this seat.
    events_added_.wait_until(mutex_, deadline);
    read = events_.after(after, number);
  }
  const auto index = static_cast<std::size_t>(number);
  // A load can shorten the list or put another player's seat at this number; comparing the token's
  // hash keeps this request from touching that seat.
  if (index >= seats_.size() || seats_[index].token_hash != token_hash)
    return failed("this seat token is not valid in this game");
  // A seat that left meanwhile stays gone.
  if (seats_[index].held_until == deadline) {
    seats_[index].held_until = {};
    seats_[index].last_seen = Clock::now();
  }
  return json::write(read);
}

// Lets all held requests answer at once with what they have, and later ones return without
// waiting. The flag is set under the lock so that no wait can miss it between its check and its
// sleep.
void Lobby::end_waits() {
  {
    Mutex_lock lock(mutex_);
    waits_ended_ = true;
  }
  events_added_.notify_all();
}

// Decides by seat_access whether the seat may make the call, then passes it to the method table
// unchanged. All checks happen under the lock, before the game service is asked.
Call_result Lobby::game_method(Seat_entry& seat, std::string_view name, std::string_view arguments_json) {
  const Seat_access access = seat_access(name);
  if (access == Seat_access::none) {
    const std::vector<std::string> published = methods_.names();
    // A method that exists but is closed to seats gets a different answer from a name that does
    // not exist.
    if (std::ranges::find(published, name) == published.end())
      return std::unexpected(Call_error{Call_error_kind::unknown_method, "unknown method " + std::string(name)});
    return failed(std::string(name) + " is not open to players in a hosted game");
  }
  if (access == Seat_access::host && !seat.view.Host) return failed("only the host may call " + std::string(name));
  if (access == Seat_access::own_company || access == Seat_access::own_company_or_market) {
    const auto company = company_argument(arguments_json);
    // Company -1 stands for the market here, and only methods with own_company_or_market accept it
    // from any seat, spectators included.
    const bool market = access == Seat_access::own_company_or_market && company == -1;
    if (!market) {
      // Must come before the comparison of companies: a spectator's own Company is -1, so an
      // argument of -1 would match it.
      if (seat.view.Spectator) return failed("a spectator sees only the market's published figures");
      // A seat handed to a rival still carries its company's number, so the comparison below would
      // let it through.
      if (seat.view.Rival) return failed("this seat's company is run by a computer rival now");
      if (company != seat.view.Company) return failed("a seat reads and acts only for its own company");
    }
  }
  if (name == "Forecast_month") return forecast(seat, arguments_json);
  if (name == "Submit_decisions" && busy_) return failed("the month is running");
  // The game service serves one call at a time itself; the lobby's lock is not held meanwhile,
  // so other seats' events and lobby calls are answered during a long call.
  const std::int64_t company = seat.view.Rival ? -1 : seat.view.Company;
  mutex_.unlock();
  Call_result answer = methods_.call(name, arguments_json);
  if (answer && name == "Get_game_result") answer = own_debts_only(std::move(*answer), company);
  mutex_.lock();
  return answer;
}

// Runs without the lobby's lock, so it must use only methods_ and its arguments, not the seats.
Call_result Lobby::own_debts_only(std::string result_json, std::int64_t company) const {
  // The end of the game is published, but its Debts are one player's company's: each seat gets
  // its own company's instead (none for a spectator).
  Game_result result;
  if (!json::read_text(result_json, result)) return failed("the end of the game could not be read");
  result.Debts = 0;
  if (company >= 0) {
    Company_state state;
    const Call_result own = methods_.call("Get_company_state", "[" + std::to_string(company) + "]");
    if (!own || !json::read_text(*own, state)) return failed("the end of the game could not be read");
    // Bank loan and bridge loan together: 300 and 50 give Debts of 350.
    result.Debts = state.Bank_loan + state.Bridge_loan;
  }
  return json::write(result);
}

Call_result Lobby::forecast(const Seat_entry& seat, std::string_view arguments_json) {
  // None while a month waits to run or runs; per seat one at a time, the newest queued behind it
  // (forecast_turns.h).
  const std::string month_text = "the month is running; the forecast waits for the new month";
  // month_due is asked as well as busy_, so that once all are ready no new forecast gets in ahead
  // of the month thread.
  if (busy_ || month_due()) return failed(month_text);
  const std::int64_t number = seat.view.Seat;
  // take may let go of the lock while it waits, so seat is not used after this line; its number
  // was copied before.
  if (!forecasts_.take(number, mutex_)) return failed("a newer forecast of this company took this one's place");
  if (busy_ || month_due()) {  // it came while this request waited
    // A successful take must be followed by done even when the forecast is refused, or the seat's
    // later forecasts would wait for ever.
    forecasts_.done(number);
    return failed(month_text);
  }
  mutex_.unlock();
  Call_result answer = methods_.call("Forecast_month", arguments_json);
  mutex_.lock();
  forecasts_.done(number);
  return answer;
}

// Submits the decisions first and marks the seat ready only if the game accepted them, so a ready
// seat has valid decisions for the month.
Call_result Lobby::set_ready(Seat_entry& seat, std::string_view arguments_json) {
  auto read = read_arguments<Decisionsold>("Set_ready", arguments_json);
  if (!read) return std::unexpected(read.error());
  if (!is_player(seat)) return failed("only a player's seat can be ready");
  if (!started_) return failed("the game has not started");
  if (busy_) return failed("the month is running");
  const std::int64_t number = seat.view.Seat;
  // The company comes from the seat, not from the client, so a player can submit only for their
  // own. Company 2 gives "[2,{...}]".
  const std::string submission = "[" + std::to_string(seat.view.Company) + "," + json::write(std::get<0>(*read)) + "]";
  mutex_.unlock();
  Call_result submitted = methods_.call("Submit_decisions", submission);
  mutex_.lock();
  if (!submitted) return submitted;
  // The seat may have gone while the decisions were checked.
  Seat_entry& now = seats_[static_cast<std::size_t>(number)];
  // While the lock was free the seat may have been removed or handed to a rival, or a month may
  // have begun; readiness then no longer applies.
  if (!is_player(now) || busy_) return failed("the seat changed while its decisions were submitted");
  now.view.Ready = true;
  event("ready", now.view.Name + " is ready");
  // Wakes the month thread, which runs the month if this was the last player it waited for.
  changed_.notify_all();
  return std::string("null");
}

Call_result Lobby::start() {
  if (started_) return failed("the game has started already");
  if (busy_) return failed("the game is busy; try again in a moment");
  // Copied under the lock, because the companies are handed over without it. The host is among
  // them, so at least one other player must have joined.
  std::vector<std::pair<std::int64_t, std::string>> players;
  for (const Seat_entry& seat : seats_)
    if (is_player(seat)) players.emplace_back(seat.view.Company, seat.view.Company_name);
  if (players.size() < 2) return failed("a hosted game needs at least two players");
  // The human seats are companies 0 to Human_seats - 1; the game is made with rivals in all of
  // them but the host's, and each joined player then takes theirs. A seat nobody took stays a
  // rival's.
  Game_setup setup = setup_.Setup;
  // With four human seats and two rivals asked for, 4 - 1 + 2 gives five rivals, six companies in
  // all. If only companies 1 and 2 were joined, company 3 stays with its rival.
  setup.Rivals = setup_.Human_seats - 1 + setup_.Setup.Rivals;
  // Keeps months, undo, loading and readiness out while the lock is free. It is cleared as soon as
  // the lock is back, before any return.
  busy_ = true;
  mutex_.unlock();
  Call_result made = methods_.call("Start_game", "[" + json::write(setup) + "]");
  Status handed;
  for (const auto& [company, company_name] : players)
    if (made && handed) handed = app_.Hand_to_player(company, company_name);
  mutex_.lock();
  busy_ = false;
  if (!made) return made;
  if (!handed) return failed(handed.error());
  started_ = true;
  ended_ = false;
  // No month has run yet. The first one brings step 0, which the events call month 1.
  step_ = -1;
  keep_seats_in_saves();
  for (Seat_entry& seat : seats_) seat.view.Ready = false;
  // With a timer of 0 this is already past, which does no harm because month_due looks at the
  // deadline only when there is a timer.
  deadline_ = Clock::now() + std::chrono::seconds(setup_.Turn_timer_seconds);
  event("started", "The game has started");
  changed_.notify_all();
  return made;
}

Call_result Lobby::undo() {
  if (!started_) return failed("the game has not started");
  // A month that is due but not yet begun also blocks the undo, so the host cannot take back a
  // month while the next is about to run.
  if (busy_ || month_due()) return failed("a month can be undone only between months");
  busy_ = true;
  mutex_.unlock();
  Call_result undone = methods_.call("Revert_simulation", "[]");
  mutex_.lock();
  busy_ = false;
  if (!undone) return undone;
  step_ = std::stoll(*undone);
  for (Seat_entry& seat : seats_) seat.view.Ready = false;
  // Players get the full time again to decide the month that was undone.
  deadline_ = Clock::now() + std::chrono::seconds(setup_.Turn_timer_seconds);
  // step_ is now the step before the undone month, and months are counted from 1: going back from
  // step 2 to 1 undoes month 3.
  event("undo", "The host undid month " + std::to_string(step_ + 2) + "; decide it again");
  changed_.notify_all();
  return undone;
}

// Works in two parts: without the lock it reads the save, loads the game and moves the port; with
// the lock back it replaces the seats. The lobby's seats and settings stay untouched until the
// save has proved readable and the game has loaded.
Call_result Lobby::load(const std::string& name) {
  if (busy_) return failed("a game can be loaded only between months");
  busy_ = true;
  // Address and port are copied because setup_ belongs to the lock, which is let go below.
  const std::string address = setup_.Address;
  const std::int64_t port = setup_.Port;
  mutex_.unlock();
  // The seats are read first: a save of a game nobody hosted leaves the running game as it was.
  const auto seats = app_.Read_saved_seats(name);
  Saved_lobby saved;
  Saved_address served;
  bool readable = false;
  if (seats && !seats->empty()) {
    binary::Reader in(std::span<const char>(seats->data(), seats->size()));
    in.get(saved);
    // The address follows the lobby only in saves that have it. If bytes remain after the lobby
    // they must be exactly an address, or the save is not accepted.
    if (in.ok() && !in.at_end()) in.get(served);
    // The first seat must be the host's, because the current host takes over the front seat below.
    readable = in.ok() && in.at_end() && !saved.Seats.is_null() && saved.Seats.size() > 0 && saved.Seats[0].Seat.Host;
  }
  Call_result loaded = readable ? methods_.call("Load_game", "[" + json::write(name) + "]") : Call_result{};
  // The players' pages keep their seats per address and port: the game goes back to its port.
  std::optional<std::expected<int, std::string>> moved;
  if (loaded && served.Port > 0 && (served.Address != address || served.Port != port))
    moved = served.Address == address ? network_.move(address, static_cast<int>(served.Port))
                                      : std::unexpected("it is hosted on " + address + " now");
  Game_result result;
  const Call_result ending = methods_.call("Get_game_result", "[]");
  const bool ended = ending && json::read_text(*ending, result) && result.Ended;
  mutex_.lock();
  busy_ = false;
  if (!seats) return failed(seats.error());
  if (!readable) return failed("this save is not of a hosted game");
  if (!loaded) return loaded;
  // Whoever hosts now keeps the host's seat; every other seat comes back as saved, for its
  // player to take again with the token their client kept.
  const Seat_entry host = seats_.front();
  seats_.clear();
  for (const Saved_seat& kept : saved.Seats.items()) {
    Seat_entry seat;
    seat.view = kept.Seat;
    // Numbered anew because saves leave out removed seats and spectators: saved seats 0, 2 and 5
    // become 0, 1 and 2, so number and index agree again.
    seat.view.Seat = static_cast<std::int64_t>(seats_.size());
    seat.view.Ready = false;
    seat.view.Connected = false;
    seat.token_hash = kept.Token_hash;
    seats_.push_back(std::move(seat));
  }
  seats_.front().token_hash = host.token_hash;
  seats_.front().last_seen = host.last_seen;
  setup_.Human_seats = saved.Human_seats;
  setup_.Turn_timer_seconds = saved.Turn_timer_seconds;
  started_ = true;
  ended_ = ended;
  step_ = std::stoll(*loaded);
  deadline_ = Clock::now() + std::chrono::seconds(setup_.Turn_timer_seconds);
  // Set before the seats are kept and the link is built, so both use the new port.
  if (moved && *moved) setup_.Port = **moved;
  keep_seats_in_saves();
  event("loaded", "The host loaded a saved game; rejoin it");
  if (moved && !*moved)
    event("port",
          "This game was served at " + served.Address + ":" + std::to_string(served.Port) + " before, but " +
              moved->error() + "; its players' pages no longer find their seats there. It is served at " + join_link(),
          0);
  changed_.notify_all();
  return loaded;
}

// Packs the lobby and then the address into the bytes that go into saves. load reads them in the
// same order, so both must change together.
void Lobby::keep_seats_in_saves() {
  Saved_lobby saved;
  saved.Human_seats = setup_.Human_seats;
  saved.Turn_timer_seconds = setup_.Turn_timer_seconds;
  saved.Seats = List<Saved_seat>::empty_list();
  // Removed players must not find their seat again after a load, and spectators hold no company to
  // come back to; they watch again with the code.
  for (const Seat_entry& seat : seats_)
    if (!seat.removed && !seat.view.Spectator) saved.Seats.push_back({seat.view, seat.token_hash});
  std::string bytes;
  binary::Writer writer(bytes);
  writer.put(saved);
  writer.put(Saved_address{setup_.Address, setup_.Port});
  app_.Set_save_seats(std::move(bytes));
}

// Serves both removing a player and handing over their company. Removing also works before the
// start and for spectators, where there is no company to hand over; the seat is then only marked.
Call_result Lobby::hand_to_rival(std::int64_t number, bool removing) {
  if (number < 0 || number >= static_cast<std::int64_t>(seats_.size()) ||
      seats_[static_cast<std::size_t>(number)].removed)
    return failed("there is no such seat");
  Seat_entry& seat = seats_[static_cast<std::size_t>(number)];
  if (seat.view.Host) return failed("the host keeps their own seat");
  if (busy_) return failed("the month is running");
  if (!removing && (!started_ || !is_player(seat)))
    return failed("only a player's company in a started game can be handed to a rival");
  if (started_ && is_player(seat)) {
    // Done before the seat is changed, so a failure leaves the player in place.
    if (Status handed = app_.Hand_to_rival(seat.view.Company); !handed) return failed(handed.error());
    seat.view.Rival = true;
  }
  seat.view.Ready = false;
  // The entry is marked, not erased, because erasing it would shift the numbers of the seats
  // behind it. Its company counts as free for join from now on.
  seat.removed = removing;
  keep_seats_in_saves();
  if (removing) {
    // Meant for the removed seat alone. A request it is holding still delivers this, while later
    // calls with its token are refused by seat_of.
    event("removed", "You were removed from the game", number);
    event("removed", seat.view.Name + " was removed from the game");
  } else {
    event("rival", seat.view.Company_name + " is run by a computer rival now");
  }
  // The seat that went may have been the only one not ready, so the month can be due now.
  changed_.notify_all();
  return std::string("null");
}

std::string Lobby::join_link() const {
  return "http://" + setup_.Address + ":" + std::to_string(setup_.Port) + "/?join=" + join_code_;
}

Lobby_state Lobby::state_for(const Seat_entry& seat) const {
  Lobby_state state;
  state.Started = started_;
  state.Month_running = busy_;
  state.Step = step_;
  state.Human_seats = setup_.Human_seats;
  state.Last_month_seconds = last_month_seconds_;
  // Only the host's view carries the code and the link; for other seats both stay empty.
  if (seat.view.Host) {
    state.Join_code = join_code_;
    state.Link = join_link();
  }
  state.You = view_of(seat);
  if (started_ && setup_.Turn_timer_seconds > 0)
    state.Seconds_left =
        std::max<std::int64_t>(0, std::chrono::ceil<std::chrono::seconds>(deadline_ - Clock::now()).count());
  state.Seats = List<Seat_view>::empty_list();
  for (const Seat_entry& entry : seats_)
    if (!entry.removed) state.Seats.push_back(view_of(entry));
  return state;
}

// Connected is worked out at each view and not stored, so a seat turns disconnected by time alone,
// without an event.
Seat_view Lobby::view_of(const Seat_entry& seat) const {
  Seat_view view = seat.view;
  const auto now = Clock::now();
  view.Connected =
      now < seat.held_until || (seat.last_seen != Clock::time_point{} && now - seat.last_seen < connected_within);
  return view;
}

bool Lobby::is_player(const Seat_entry& seat) {
  return !seat.removed && !seat.view.Spectator && !seat.view.Rival && seat.view.Company >= 0;
}

// A month is due when the timer has run out or every player's seat is ready. Removed seats,
// spectators and seats run by a rival do not hold it up, but a disconnected player does.
bool Lobby::month_due() const {
  if (!started_ || busy_ || ended_) return false;
  if (setup_.Turn_timer_seconds > 0 && Clock::now() >= deadline_) return true;
  return std::ranges::all_of(seats_, [&](const Seat_entry& s) { return !is_player(s) || s.view.Ready; });
}

// The month thread's loop. It holds the lock except while it sleeps or run_month lets it go, and
// looks at the state afresh after each month, as calls may have changed it meanwhile.
void Lobby::run_months() {
  Mutex_lock lock(mutex_);
  while (!stopping_) {
    if (month_due()) {
      run_month();
      continue;
    }
    if (started_ && !busy_ && setup_.Turn_timer_seconds > 0) {
      lock.wait_until(changed_, deadline_);
    } else {
      lock.wait(changed_);
    }
  }
}

// Called with the lock held and returns with it held. busy_ is set before the lock is let go, so
// calls answered during the month see that it runs.
void Lobby::run_month() {
  busy_ = true;
  // Listed under the lock and by number, since the seats themselves may not be read once it is let
  // go.
  std::vector<std::pair<std::int64_t, std::int64_t>> unready;  // seat, company
  for (const Seat_entry& seat : seats_)
    if (is_player(seat) && !seat.view.Ready) unready.emplace_back(seat.view.Seat, seat.view.Company);
  mutex_.unlock();
  // An unready seat plays on what it last submitted, or else on the working decisions every
  // month starts from: exactly what its page shows as the coming month's decisions.
  for (const auto& [seat, company] : unready) {
    const std::string company_text = std::to_string(company);
    const Call_result working = methods_.call("Get_working_decisions", "[" + company_text + "]");
    // The working decisions are JSON already and go in as they are. If either call fails, the
    // month runs all the same, so one company cannot stop the game.
    if (working) (void)methods_.call("Submit_decisions", "[" + company_text + "," + *working + "]");
  }
  // Timed from here, so the submissions made for unready seats do not count towards the month's
  // duration.
  const auto month_start = Clock::now();
  const Call_result ran = methods_.call("Trigger_simulation", "[false]");
  const std::chrono::duration<double> month_time = Clock::now() - month_start;
  Game_result result;
  const Call_result ending = methods_.call("Get_game_result", "[]");
  const bool ended = ending && json::read_text(*ending, result) && result.Ended;
  mutex_.lock();
  ended_ = ended;
  last_month_seconds_ = month_time.count();
  busy_ = false;
  // Cleared after a failed month too, and the deadline is set anew; otherwise the month would be
  // due again at once and fail over and over.
  for (Seat_entry& seat : seats_) seat.view.Ready = false;
  deadline_ = Clock::now() + std::chrono::seconds(setup_.Turn_timer_seconds);
  if (!ran) {
    event("month_failed", ran.error().text);
  } else {
    // Set before the events below, because event stamps each one with the current step_. Step 0 is
    // announced as month 1.
    step_ = std::stoll(*ran);
    for (const auto& [seat, company] : unready)
      event("not_ready",
            "Month " + std::to_string(step_ + 1) + " ran before you were ready, with your last submitted decisions",
            seat);
    event("month", "Month " + std::to_string(step_ + 1) + " has run");
    if (ended_) event("ended", "The game has ended");
  }
  changed_.notify_all();
}

// Adds to the log and wakes the held requests. Called with the lock held and after step_ is up to
// date; without a seat given, the event is meant for everyone.
void Lobby::event(std::string kind, std::string text, std::int64_t seat) {
  Lobby_event added;
  added.Kind = std::move(kind);
  added.Text = std::move(text);
  added.Seat = seat;
  added.Step = step_;
  events_.add(std::move(added));
  events_added_.notify_all();
}

// Returns when no month runs or is due. Asking month_due as well covers the moment after the last
// player got ready but before the month thread has set busy_.
void Lobby::wait_for_months() {
  Mutex_lock lock(mutex_);
  while (busy_ || month_due()) lock.wait(changed_);
}

}  // namespace kavro
