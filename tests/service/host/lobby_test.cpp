// A hosted game through its lobby, as players' clients call it: joining, what each seat may read
// and do, the month when everyone is ready or the timer ends, and the events every client follows.
#include "service/host/lobby.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "service/host/host_records.h"
#include "service/host/seat_access.h"
#include "service/host/secrets.h"
#include "tests/service/service_fixture.h"

namespace kavro {
namespace {

using service_testing::Service_test;

constexpr const char* player_peer = "127.0.0.2";

class LobbyTest : public Service_test {
 protected:
  LobbyTest() {
    folder_.write_sim_config(shipped_sim_config_with_population(400));
    EXPECT_EQ(ok("Initial_app_load"), "null");
    network_.open = [this](const std::string& address, int port) -> std::expected<int, std::string> {
      opened_ = address;
      return port == 0 ? 40123 : port;
    };
    network_.move = [this](const std::string& address, int port) -> std::expected<int, std::string> {
      moved_to_ = address + ":" + std::to_string(port);
      if (!port_free_) return std::unexpected("port " + std::to_string(port) + " is taken");
      return port;
    };
    network_.close = [this] { opened_.clear(); };
    network_.addresses = [] { return List<Network_address>::empty_list(); };
    lobby_ = std::make_unique<Lobby>(app_, table_, network_);
  }

  // Hosts a game of `seats` human seats and one rival; keeps the host's token and the join code.
  void host(std::int64_t seats = 3, std::int64_t timer_seconds = 0, std::int64_t port = 0) {
    Host_setup setup;
    setup.Port = port;
    setup.Setup = {"Host Works", 1, "normal", 12, 7};
    setup.Name = "Hana";
    setup.Human_seats = seats;
    setup.Turn_timer_seconds = timer_seconds;
    setup.Address = "127.0.0.2";
    const Call_result hosted = lobby_->host_call("Host_game", "[" + json::write(setup) + "]");
    ASSERT_TRUE(hosted) << hosted.error().text;
    Hosting hosting;
    ASSERT_TRUE(json::read_text(*hosted, hosting));
    host_token_ = hosting.Host.Seat_token;
    code_ = hosting.Join_code;
    EXPECT_EQ(hosting.Link, "http://127.0.0.2:" + std::to_string(port == 0 ? 40123 : port) + "/?join=" + code_);
    EXPECT_EQ(opened_, "127.0.0.2");
  }
  // Joins as a player; gives the seat's token.
  std::string join(const std::string& name, const std::string& company, const std::string& peer = player_peer) {
    const Call_result joined =
        lobby_->seat_call("", "Join_game", "[\"" + code_ + "\",\"" + name + "\",\"" + company + "\"]", peer);
    EXPECT_TRUE(joined) << joined.error().text;
    Seat_ticket ticket;
    EXPECT_TRUE(json::read_text(joined.value_or("{}"), ticket));
    return ticket.Seat_token;
  }
  Call_result as(const std::string& token, std::string_view method, std::string_view arguments = "[]") {
    return lobby_->seat_call(token, method, arguments, player_peer);
  }
  std::string refused(const std::string& token, std::string_view method, std::string_view arguments = "[]") {
    const Call_result answer = as(token, method, arguments);
    if (answer) {
      ADD_FAILURE() << method << arguments << " gave " << *answer;
      return "";
    }
    return answer.error().text;
  }
  std::string ok_as(const std::string& token, std::string_view method, std::string_view arguments = "[]") {
    const Call_result answer = as(token, method, arguments);
    EXPECT_TRUE(answer) << method << arguments << ": " << answer.error().text;
    return answer.value_or("");
  }
  Lobby_events events(const std::string& token, std::int64_t after = 0) {
    Lobby_events read;
    EXPECT_TRUE(json::read_text(ok_as(token, "Get_events", "[" + std::to_string(after) + "]"), read));
    return read;
  }
  static bool has_event(const Lobby_events& read, std::string_view kind) {
    for (const Lobby_event& event : read.Events.items())
      if (event.Kind == kind) return true;
    return false;
  }
  std::int64_t step() { return std::stoll(ok("Get_simulation_step")); }
  void ready(const std::string& token) {
    EXPECT_EQ(ok_as(token, "Set_ready", "[" + json::write(sensible_decisions()) + "]"), "null");
  }

  Lobby_network network_;
  std::string opened_;
  std::string moved_to_;
  bool port_free_ = true;
  std::unique_ptr<Lobby> lobby_;
  std::string host_token_;
  std::string code_;
};

TEST_F(LobbyTest, JoinCodesAreCheckedAndGuessingIsShutOut) {
  host();
  EXPECT_EQ(refused("", "Join_game", "[\"AAAAAA\",\"Eve\",\"Eve Co\"]"), "wrong join code");
  for (int i = 1; i < 5; ++i) refused("", "Join_game", "[\"AAAAAA\",\"Eve\",\"Eve Co\"]");
  // The right code no longer helps this address; another address is not held up by it.
  EXPECT_EQ(refused("", "Join_game", "[\"" + code_ + "\",\"Eve\",\"Eve Co\"]"),
            "too many wrong join codes from this address; try again in a minute");
  const Call_result other =
      lobby_->seat_call("", "Join_game", "[\"" + std::string(code_) + "\",\"Bo\",\"Bo Co\"]", "127.0.0.3");
  EXPECT_TRUE(other) << other.error().text;
  // Codes are case-blind; a full game has no seat left for another player.
  std::string lower = code_;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_TRUE(lobby_->seat_call("", "Join_game", "[\"" + lower + "\",\"Cy\",\"Cy Co\"]", "127.0.0.4"));
  EXPECT_EQ(lobby_->seat_call("", "Join_game", "[\"" + code_ + "\",\"Di\",\"Di Co\"]", "127.0.0.4").error().text,
            "every seat of this game is taken");
}

TEST_F(LobbyTest, EveryMethodKeepsASeatToItsOwnCompany) {
  host();
  const std::string ana = join("Ana", "Ana Co");
  const std::string ben = join("Ben", "Ben Co");
  const Call_result watched = lobby_->seat_call("", "Watch_game", "[\"" + code_ + "\",\"Sam\"]", player_peer);
  ASSERT_TRUE(watched);
  Seat_ticket spectator;
  ASSERT_TRUE(json::read_text(*watched, spectator));
  ASSERT_TRUE(as(host_token_, "Start_hosted_game"));

  // Ana has company 1: every published method that takes a company refuses Ben's (2) and the
  // host's (0), and a spectator gets none of them.
  std::size_t company_methods = 0;
  for (const std::string& name : table_.names()) {
    const Seat_access access = seat_access(name);
    if (access == Seat_access::own_company || access == Seat_access::own_company_or_market) {
      ++company_methods;
      for (const char* other : {"[2,0,\"Assets\"]", "[0,0,\"Assets\"]"})
        EXPECT_EQ(refused(ana, name, other), "a seat reads and acts only for its own company") << name;
      EXPECT_EQ(refused(spectator.Seat_token, name, "[1,0,\"Assets\"]"),
                "a spectator sees only the market's published figures")
          << name;
    } else if (access == Seat_access::none) {
      EXPECT_EQ(refused(ana, name, "[]"), name + " is not open to players in a hosted game");
      EXPECT_EQ(refused(host_token_, name, "[]"), name + " is not open to players in a hosted game");
    } else if (access == Seat_access::host) {
      EXPECT_EQ(refused(ana, name, "[]"), "only the host may call " + name);
    }
  }
  EXPECT_GE(company_methods, 15u);
  // The lobby's own powers are the host's alone.
  EXPECT_EQ(refused(ana, "Undo_month"), "only the host may undo a month");
  EXPECT_EQ(refused(ana, "Remove_player", "[2]"), "only the host may remove a player");
  EXPECT_EQ(refused(ana, "Hand_seat_to_rival", "[2]"), "only the host may hand a seat to a rival");
  EXPECT_EQ(refused(ana, "Save_hosted_game", "[\"x\"]"), "only the host may save the game");
  EXPECT_EQ(refused(ana, "Stop_hosting"), "only the host may stop hosting");
  EXPECT_EQ(refused(spectator.Seat_token, "Set_ready", "[" + json::write(sensible_decisions()) + "]"),
            "only a player's seat can be ready");
  // What a seat may: its own company's figures and the market's.
  EXPECT_TRUE(as(ana, "Get_company_state", "[1]"));
  EXPECT_TRUE(as(spectator.Seat_token, "Get_sales_statistics", "[-1,0]").error().text ==
              "this step hasn't been simulated yet");
  EXPECT_TRUE(as(spectator.Seat_token, "Get_rivals"));
  EXPECT_EQ(refused(ana, "No_such_method"), "unknown method No_such_method");
  // The end of the game is published, but its debts are each seat's own: Ben borrows, Ana reads
  // hers and the spectator none.
  Decisionsold borrowing = sensible_decisions();
  borrowing.Increase_of_loans = 50000;
  EXPECT_EQ(ok_as(ben, "Set_ready", "[" + json::write(borrowing) + "]"), "null");
  ready(ana);
  ready(host_token_);
  lobby_->wait_for_months();
  ASSERT_EQ(step(), 0);
  const auto result_for = [&](const std::string& token) {
    Game_result result;
    EXPECT_TRUE(json::read_text(ok_as(token, "Get_game_result"), result));
    return result;
  };
  const auto debts_of = [&](int company) {
    const auto state = record<Company_state>("Get_company_state", "[" + std::to_string(company) + "]");
    return state.Bank_loan + state.Bridge_loan;
  };
  ASSERT_GT(debts_of(2), debts_of(1));
  EXPECT_EQ(result_for(ben).Debts, debts_of(2));
  EXPECT_EQ(result_for(ana).Debts, debts_of(1));
  EXPECT_EQ(result_for(spectator.Seat_token).Debts, 0);
  EXPECT_EQ(json::write(result_for(ana).Ranking), json::write(record<Game_result>("Get_game_result").Ranking));
}

TEST_F(LobbyTest, WrongStaleAndRemovedTokensAreRefused) {
  host();
  const std::string ana = join("Ana", "Ana Co");
  const std::string ben = join("Ben", "Ben Co");
  EXPECT_EQ(refused("", "Get_lobby"), "this call needs the seat token of a joined player");
  std::string wrong = ana;
  wrong.back() = wrong.back() == '0' ? '1' : '0';
  EXPECT_EQ(refused(wrong, "Get_lobby"), "this seat token is not valid in this game");
  ASSERT_TRUE(as(host_token_, "Remove_player", "[2]"));
  EXPECT_EQ(refused(ben, "Get_lobby"), "this player was removed from the game");
  EXPECT_EQ(refused(ben, "Get_company_state", "[2]"), "this player was removed from the game");
  EXPECT_TRUE(as(ana, "Get_lobby"));
  // A new lobby hosts a new game: the tokens of the last one are stale.
  ASSERT_TRUE(as(host_token_, "Stop_hosting"));
  lobby_ = std::make_unique<Lobby>(app_, table_, network_);
  host();
  EXPECT_EQ(refused(ana, "Get_lobby"), "this seat token is not valid in this game");
}

TEST_F(LobbyTest, TheMonthRunsWhenEveryPlayerIsReadyAndEveryClientHearsOfIt) {
  host(3);
  const std::string ana = join("Ana", "Ana Co");
  ASSERT_TRUE(as(host_token_, "Start_hosted_game")) << "two players of three seats may start";
  const std::int64_t resume = events(ana).Next;
  ready(host_token_);
  ready(ana);
  lobby_->wait_for_months();
  EXPECT_EQ(step(), 0);
  // The empty third seat is a rival's; the players' companies carry their names.
  EXPECT_NE(ok("Get_rivals").find("\"Company\":2"), std::string::npos);
  EXPECT_NE(ok_as(ana, "Get_league_table", "[0]").find("Ana Co"), std::string::npos);
  const Lobby_events heard = events(ana, resume);
  EXPECT_TRUE(has_event(heard, "month"));
  EXPECT_FALSE(heard.Missed);
  // Nothing is heard twice from the resume point it gave.
  EXPECT_TRUE(events(ana, heard.Next).Events.items().empty());
  // Ana un-readies while the host still decides: no month runs on the host's Ready alone.
  ready(ana);
  ASSERT_TRUE(as(ana, "Set_unready"));
  ready(host_token_);
  lobby_->wait_for_months();
  EXPECT_EQ(step(), 0);
  // The host undoes, between months only, and everyone is told.
  ready(ana);
  lobby_->wait_for_months();
  EXPECT_EQ(step(), 1);
  const std::int64_t before_undo = events(ana).Next;
  EXPECT_EQ(ok_as(host_token_, "Undo_month"), "0");
  EXPECT_TRUE(has_event(events(ana, before_undo), "undo"));
}

TEST_F(LobbyTest, AWaitForEventsIsAnsweredWhenOneComesOrWhenItsTimeIsUp) {
  host(3);
  const std::string ana = join("Ana", "Ana Co");
  ASSERT_TRUE(as(host_token_, "Start_hosted_game"));
  const auto wait = [&](const std::string& token, std::int64_t after, std::int64_t milliseconds) {
    return std::async(std::launch::async, [=, this] {
      Lobby_events read;
      const Call_result answer =
          as(token, "Wait_for_events", "[" + std::to_string(after) + "," + std::to_string(milliseconds) + "]");
      EXPECT_TRUE(answer && json::read_text(*answer, read)) << (answer ? *answer : answer.error().text);
      return read;
    });
  };
  const auto answered_soon = [](auto& future) {
    return future.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  };

  // Held for up to 30 s, it is answered with the host's Ready.
  const std::int64_t resume = events(ana).Next;
  auto held = wait(ana, resume, 30000);
  ready(host_token_);
  ASSERT_TRUE(answered_soon(held));
  const Lobby_events heard = held.get();
  EXPECT_TRUE(has_event(heard, "ready"));
  EXPECT_GT(heard.Next, resume);

  // With nothing to tell, it is answered with no events once its time is up, from the same resume point.
  const auto before = std::chrono::steady_clock::now();
  const Lobby_events none = wait(ana, heard.Next, 50).get();
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50));
  EXPECT_TRUE(none.Events.items().empty());
  EXPECT_EQ(none.Next, heard.Next);

  // The shell stopping answers a held wait at once, and every later one.
  auto released = wait(ana, heard.Next, 30000);
  lobby_->end_waits();
  ASSERT_TRUE(answered_soon(released));
  EXPECT_TRUE(released.get().Events.items().empty());
  auto later = wait(ana, heard.Next, 30000);
  EXPECT_TRUE(answered_soon(later));

  for (const char* wrong : {"[0,-1]", "[0,30001]"})
    EXPECT_EQ(refused(ana, "Wait_for_events", wrong), "the wait must be between 0 and 30000 milliseconds") << wrong;
  EXPECT_EQ(refused("", "Wait_for_events", "[0,10]"), "this call needs the seat token of a joined player");
}

TEST_F(LobbyTest, TheTurnTimerRunsTheMonthForASeatThatIsNotReady) {
  host(3, 1);
  const std::string ana = join("Ana", "Ana Co");
  const std::string ben = join("Ben", "Ben Co");
  ASSERT_TRUE(as(host_token_, "Start_hosted_game"));
  const Decisionsold before = [&] {
    Decisionsold d;
    EXPECT_TRUE(json::read_text(ok_as(ben, "Get_working_decisions", "[2]"), d));
    return d;
  }();
  ready(host_token_);
  ready(ana);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (step() < 0 && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
  lobby_->wait_for_months();
  ASSERT_EQ(step(), 0);
  // Ben alone is told, and his month ran on his working decisions.
  Lobby_events bens = events(ben);
  EXPECT_TRUE(has_event(bens, "not_ready"));
  EXPECT_FALSE(has_event(events(ana), "not_ready"));
  EXPECT_EQ(json::write(record<Decisionsold>("Get_past_decisions", "[2,0]")), json::write(before));
}

TEST_F(LobbyTest, ASeatHandedToARivalPlaysOnWithoutItsPlayer) {
  host(3);
  const std::string ana = join("Ana", "Ana Co");
  const std::string ben = join("Ben", "Ben Co");
  ASSERT_TRUE(as(host_token_, "Start_hosted_game"));
  ASSERT_TRUE(as(host_token_, "Hand_seat_to_rival", "[2]"));
  EXPECT_EQ(refused(ben, "Get_company_state", "[2]"), "this seat's company is run by a computer rival now");
  EXPECT_EQ(refused(ben, "Set_ready", "[" + json::write(sensible_decisions()) + "]"),
            "only a player's seat can be ready");
  ready(host_token_);
  ready(ana);
  lobby_->wait_for_months();
  EXPECT_EQ(step(), 0);
}

TEST_F(LobbyTest, ASaveKeepsTheSeatsHashedAndPlayersRejoinTheLoadedGame) {
  host(3);
  const std::string ana = join("Ana", "Ana Co");
  ASSERT_TRUE(as(host_token_, "Start_hosted_game"));
  ready(host_token_);
  ready(ana);
  lobby_->wait_for_months();
  ASSERT_TRUE(as(host_token_, "Save_hosted_game", "[\"together\"]"));
  const auto bytes = [&](const char* name) {
    std::ifstream in(folder_.saves() / (std::string(name) + ".kavsave"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string saved = bytes("together");
  EXPECT_EQ(saved.find(ana), std::string::npos) << "a save holds no seat token";
  EXPECT_NE(saved.find(sha256_hex(ana)), std::string::npos);

  // The host's process starts again: a new lobby, the same save.
  ASSERT_TRUE(as(host_token_, "Stop_hosting"));
  lobby_ = std::make_unique<Lobby>(app_, table_, network_);
  host(3);
  ASSERT_TRUE(as(host_token_, "Load_hosted_game", "[\"together\"]"));
  EXPECT_EQ(step(), 0);
  EXPECT_TRUE(as(ana, "Get_company_state", "[1]"));
  EXPECT_EQ(refused(ana, "Get_company_state", "[0]"), "a seat reads and acts only for its own company");
  ready(host_token_);
  ready(ana);
  lobby_->wait_for_months();
  EXPECT_EQ(step(), 1);
  EXPECT_EQ(moved_to_, "") << "the game was loaded where it was saved: nothing moves";
  // A game saved without seats is not a hosted one, and the running game stays.
  app_.Set_save_seats("");
  ASSERT_EQ(ok("Save_game", "[\"plain\"]"), "null");
  EXPECT_EQ(refused(host_token_, "Load_hosted_game", "[\"plain\"]"), "this save is not of a hosted game");
  EXPECT_EQ(step(), 1);
}

}  // namespace
}  // namespace kavro

namespace kavro {
namespace {

TEST_F(LobbyTest, ALoadedGameGoesBackToThePortItWasServedOn) {
  host(3);
  const std::string ana = join("Ana", "Ana Co");
  ASSERT_TRUE(as(host_token_, "Start_hosted_game"));
  ASSERT_TRUE(as(host_token_, "Save_hosted_game", "[\"together\"]"));

  // The host's process starts again and hosts on another port: the load moves the game back to
  // the saved one, where the players' pages keep their seats, or says why it cannot.
  for (const bool free : {true, false}) {
    SCOPED_TRACE(free ? "the port is free" : "the port is taken");
    ASSERT_TRUE(as(host_token_, "Stop_hosting"));
    lobby_ = std::make_unique<Lobby>(app_, table_, network_);
    host(3, 0, 40200);
    port_free_ = free;
    const std::int64_t resume = events(host_token_).Next;
    ASSERT_TRUE(as(host_token_, "Load_hosted_game", "[\"together\"]"));
    EXPECT_EQ(moved_to_, "127.0.0.2:40123");
    Lobby_state state;
    ASSERT_TRUE(json::read_text(ok_as(host_token_, "Get_lobby"), state));
    const std::string link = "http://127.0.0.2:" + std::string(free ? "40123" : "40200") + "/?join=" + code_;
    EXPECT_EQ(state.Link, link);
    const Lobby_events told = events(host_token_, resume);
    EXPECT_EQ(has_event(told, "port"), !free);
    if (!free) {
      EXPECT_EQ(told.Events.items().back().Text,
                "This game was served at 127.0.0.2:40123 before, but port 40123 is taken; its players' pages no "
                "longer find their seats there. It is served at " +
                    link);
    }
    EXPECT_FALSE(has_event(events(ana, resume), "port")) << "the host alone is told";
  }
}

}  // namespace
}  // namespace kavro
