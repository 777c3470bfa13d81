// A hosted game under load on 127.0.0.1: 8 players and 32 spectators follow their events while the
// month runs over 1,000,000 customers and 8 companies. Every client must have the new month within a
// second beyond the month itself, counted from the last Ready, and none may miss an event. Bounded:
// two months, every wait with a deadline.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/shell/web_shell_support.h"

namespace {

using namespace std::chrono_literals;
using kavro_test::Clock;
using nlohmann::json;

constexpr const char* token = "hosted-load-test-token-0123";
constexpr int players = 8;
constexpr int spectators = 32;
constexpr int months = 2;
// How long the host may hold a wait for events; the page's own is as long.
constexpr int wait_ms = 15000;
// The whole test's bound: making the game and two months on a busy machine take well under it.
constexpr auto give_up_after = 240s;

// One client of the game: its seat token and, per month, when it first saw that month's event.
struct Client {
  std::string seat;
  std::int64_t company = -1;
  std::vector<std::int64_t> ids;  ///< every event id it was given, in order
  std::vector<Clock::time_point> month_seen = std::vector<Clock::time_point>(months);
  bool missed = false;
};

json post(httplib::Client& client, const std::string& path, const json& arguments, httplib::Headers headers) {
  const auto answer = client.Post(path, headers, arguments.dump(), "application/json");
  if (!answer) return json{{"error", "no answer: " + httplib::to_string(answer.error())}};
  return json::parse(answer->body, nullptr, false);
}

TEST(Hosted_load, every_client_has_the_new_month_within_a_second_beyond_the_month) {
  std::signal(SIGPIPE, SIG_IGN);
  kavro_test::Running_web_shell shell(std::string("--port 0 --token ") + token);
  std::smatch match;
  const std::regex address(R"(http://127\.0\.0\.1:(\d+)/)");
  ASSERT_TRUE(std::regex_search(shell.address_line(), match, address)) << shell.address_line();
  const int port = std::stoi(match[1]);
  const auto deadline = Clock::now() + give_up_after;

  httplib::Client host_client("127.0.0.1", port);
  host_client.set_read_timeout(give_up_after);
  const httplib::Headers host_token{{"X-Kavro-Token", token}};
  ASSERT_EQ(post(host_client, "/call/Initial_app_load", json::array(), host_token), json({{"result", nullptr}}));
  const json hosted =
      post(host_client, "/call/Host_game",
           json::array(
               {{{"Setup",
                  {{"Company_name", "Host Co"}, {"Rivals", 0}, {"Difficulty", "normal"}, {"Length", 0}, {"Seed", 11}}},
                 {"Name", "Hana"},
                 {"Human_seats", players},
                 {"Turn_timer_seconds", 0},
                 {"Address", "127.0.0.1"},
                 {"Port", 0}}}),
           host_token);
  ASSERT_TRUE(hosted.contains("result")) << hosted.dump();
  const std::string code = hosted["result"]["Join_code"];

  std::vector<Client> clients(players + spectators);
  clients[0].seat = hosted["result"]["Host"]["Seat_token"];
  clients[0].company = 0;
  for (int i = 1; i < players + spectators; ++i) {
    const bool player = i < players;
    const json ticket = post(host_client, player ? "/seat/Join_game" : "/seat/Watch_game",
                             player ? json::array({code, "P" + std::to_string(i), "Company " + std::to_string(i)})
                                    : json::array({code, "S" + std::to_string(i)}),
                             {});
    ASSERT_TRUE(ticket.contains("result")) << ticket.dump();
    clients[static_cast<std::size_t>(i)].seat = ticket["result"]["Seat_token"];
    clients[static_cast<std::size_t>(i)].company = ticket["result"]["Seat"]["Company"];
  }
  const auto as_seat = [](const Client& client) { return httplib::Headers{{"X-Kavro-Seat", client.seat}}; };
  ASSERT_TRUE(post(host_client, "/seat/Start_hosted_game", json::array(), as_seat(clients[0])).contains("result"));

  // Every client follows its events from the start, as the page does: each wait is answered the
  // moment an event comes.
  std::atomic<bool> running = true;
  std::vector<std::thread> followers;
  for (Client& client : clients)
    followers.emplace_back([&, port] {
      httplib::Client connection("127.0.0.1", port);
      connection.set_read_timeout(std::chrono::milliseconds(wait_ms) + 10s);
      std::int64_t next = 0;
      int seen = 0;
      while (running && seen < months && Clock::now() < deadline) {
        const json read = post(connection, "/seat/Wait_for_events", json::array({next, wait_ms}), as_seat(client));
        if (read.contains("result")) {
          client.missed = client.missed || read["result"]["Missed"].get<bool>();
          for (const json& event : read["result"]["Events"]) {
            client.ids.push_back(event["Id"]);
            if (event["Kind"] == "month" && event["Step"] == seen)
              client.month_seen[static_cast<std::size_t>(seen++)] = Clock::now();
          }
          next = read["result"]["Next"];
        } else {
          ADD_FAILURE() << "a wait for events was refused: " << read.dump();
          return;
        }
      }
    });

  for (int month = 0; month < months; ++month) {
    Clock::time_point last_ready{};
    for (int i = 0; i < players; ++i) {
      const Client& player = clients[static_cast<std::size_t>(i)];
      const json working =
          post(host_client, "/seat/Get_working_decisions", json::array({player.company}), as_seat(player));
      ASSERT_TRUE(working.contains("result")) << working.dump();
      last_ready = Clock::now();
      const json ready = post(host_client, "/seat/Set_ready", json::array({working["result"]}), as_seat(player));
      ASSERT_TRUE(ready.contains("result")) << ready.dump();
    }
    // Every client has the month, or the deadline passed.
    for (const Client& client : clients)
      while (client.month_seen[static_cast<std::size_t>(month)] == Clock::time_point{} && Clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    const json lobby = post(host_client, "/seat/Get_lobby", json::array(), as_seat(clients[0]));
    const double month_seconds = lobby["result"]["Last_month_seconds"];
    double slowest = 0;
    for (const Client& client : clients) {
      ASSERT_NE(client.month_seen[static_cast<std::size_t>(month)], Clock::time_point{})
          << "a client never had the month";
      slowest = std::max(
          slowest,
          std::chrono::duration<double>(client.month_seen[static_cast<std::size_t>(month)] - last_ready).count());
    }
    std::printf("month %d: %.3f s in the service, %.3f s from the last Ready to the last client\n", month + 1,
                month_seconds, slowest);
    EXPECT_LE(slowest, month_seconds + 1.0);
  }
  running = false;
  for (std::thread& follower : followers) follower.join();
  // The market was the one asked for: 8 companies, every one a player's.
  const json league = post(host_client, "/call/Get_league_table", json::array({0}), host_token);
  EXPECT_EQ(league["result"].size(), static_cast<std::size_t>(players)) << league.dump();
  EXPECT_EQ(post(host_client, "/call/Get_rivals", json::array(), host_token)["result"], json::array());

  // Nobody missed an event: every client was given the same numbered events, none left out.
  for (const Client& client : clients) {
    EXPECT_FALSE(client.missed);
    EXPECT_EQ(client.ids, clients[0].ids);
    for (std::size_t i = 1; i < client.ids.size(); ++i) EXPECT_EQ(client.ids[i], client.ids[i - 1] + 1);
  }
}

}  // namespace
