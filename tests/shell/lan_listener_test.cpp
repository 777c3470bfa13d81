// kavro-web hosting a game: the network listener exists only while a game is hosted, only on the
// address the host chose (here the second loopback address, never a real network), serves only
// the page and the seats' calls, and keeps the limits and the Host and Origin checks.
#include <gtest/gtest.h>
#include <httplib.h>

#include <csignal>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/shell/web_shell_support.h"

namespace {

using kavro_test::Running_web_shell;

constexpr const char* token = "test-token-for-the-lan-suite";
constexpr const char* lan = "127.0.0.2";

class Lan_listener : public testing::Test {
 protected:
  Lan_listener() {
    std::signal(SIGPIPE, SIG_IGN);
    std::smatch match;
    const std::regex pattern(R"(^Kavro is served at http://127\.0\.0\.1:(\d+)/.*\n$)");
    EXPECT_TRUE(std::regex_match(shell_.address_line(), match, pattern)) << shell_.address_line();
    port_ = std::stoi(match[1]);
  }

  httplib::Result host_call(const std::string& method, const std::string& body) {
    httplib::Client client("127.0.0.1", port_);
    return client.Post("/call/" + method, {{"X-Kavro-Token", token}}, body, "application/json");
  }
  static httplib::Result seat_call(const std::string& address, int port, const std::string& method,
                                   const std::string& body, httplib::Headers headers = {}) {
    httplib::Client client(address, port);
    return client.Post("/seat/" + method, headers, body, "application/json");
  }
  // Hosts a game on 127.0.0.2; gives its port, the join code and the host's seat token.
  nlohmann::json host() {
    const auto hosted = host_call(
        "Host_game", R"([{"Setup":{"Company_name":"Host Works","Rivals":1,"Difficulty":"normal","Length":12,"Seed":3},)"
                     R"("Name":"Hana","Human_seats":2,"Turn_timer_seconds":0,"Address":"127.0.0.2","Port":0}])");
    EXPECT_TRUE(hosted);
    EXPECT_EQ(hosted->status, 200) << hosted->body;
    return nlohmann::json::parse(hosted->body)["result"];
  }
  static bool reachable(const std::string& address, int port) {
    httplib::Client client(address, port);
    client.set_connection_timeout(std::chrono::seconds(2));
    return static_cast<bool>(client.Get("/"));
  }

  Running_web_shell shell_{std::string("--port 0 --token ") + token};
  int port_ = 0;
};

TEST_F(Lan_listener, listens_on_the_chosen_address_only_while_hosting) {
  // The game's own listener is bound to 127.0.0.1 alone.
  EXPECT_FALSE(reachable(lan, port_));
  const nlohmann::json hosting = host();
  const int lan_port = hosting["Port"];
  ASSERT_GT(lan_port, 0);
  EXPECT_TRUE(reachable(lan, lan_port));
  EXPECT_FALSE(reachable("127.0.0.3", lan_port));
  EXPECT_EQ(hosting["Link"],
            "http://127.0.0.2:" + std::to_string(lan_port) + "/?join=" + hosting["Join_code"].get<std::string>());

  const auto stopped =
      seat_call("127.0.0.1", port_, "Stop_hosting", "[]", {{"X-Kavro-Seat", hosting["Host"]["Seat_token"]}});
  ASSERT_TRUE(stopped);
  EXPECT_EQ(stopped->body, R"({"result":null})");
  EXPECT_FALSE(reachable(lan, lan_port));
  // The game goes on being served on 127.0.0.1.
  EXPECT_TRUE(reachable("127.0.0.1", port_));
}

TEST_F(Lan_listener, serves_players_and_nothing_of_the_hosts_own) {
  const nlohmann::json hosting = host();
  const int lan_port = hosting["Port"];
  const std::string served = std::string(lan) + ":" + std::to_string(lan_port);

  const auto joined =
      seat_call(lan, lan_port, "Join_game", "[\"" + hosting["Join_code"].get<std::string>() + "\",\"Ana\",\"Ana Co\"]");
  ASSERT_TRUE(joined);
  ASSERT_EQ(joined->status, 200) << joined->body;
  const std::string seat = nlohmann::json::parse(joined->body)["result"]["Seat_token"];
  const auto lobby = seat_call(lan, lan_port, "Get_lobby", "[]", {{"X-Kavro-Seat", seat}});
  ASSERT_TRUE(lobby);
  EXPECT_NE(lobby->body.find("\"Name\":\"Ana\""), std::string::npos) << lobby->body;
  EXPECT_EQ(lobby->body.find("Join_code\":\"" + hosting["Join_code"].get<std::string>()), std::string::npos)
      << "only the host sees the join code";

  struct Refusal {
    std::string what;
    std::string path;
    httplib::Headers headers;
    std::string body;
    int status;
  };
  const std::vector<Refusal> refusals{
      {"the host's calls, even with the token", "/call/Greet", {{"X-Kavro-Token", token}}, R"(["Ada"])", 403},
      {"a Host of the loopback listener",
       "/seat/Get_lobby",
       {{"Host", "127.0.0.1:" + std::to_string(lan_port)}},
       "[]",
       403},
      {"a foreign Host", "/seat/Get_lobby", {{"Host", "kavro.example:" + std::to_string(lan_port)}}, "[]", 403},
      {"a foreign Origin", "/seat/Get_lobby", {{"Origin", "http://kavro.example"}}, "[]", 403},
      {"a body over 1 MiB", "/seat/Get_lobby", {}, std::string((std::size_t{1} << 20) + 1, ' '), 413},
      {"a compressed body", "/seat/Get_lobby", {{"Content-Encoding", "gzip"}}, "[]", 415},
  };
  for (const Refusal& refusal : refusals) {
    httplib::Client client(lan, lan_port);
    httplib::Headers headers = refusal.headers;
    headers.emplace("X-Kavro-Seat", seat);
    const auto answer = client.Post(refusal.path, headers, refusal.body, "application/json");
    ASSERT_TRUE(answer) << refusal.what;
    EXPECT_EQ(answer->status, refusal.status) << refusal.what << answer->body;
    EXPECT_TRUE(answer->body.starts_with("{\"error\":")) << refusal.what;
  }
  // Its own Host and Origin are served, the page too.
  httplib::Client client(lan, lan_port);
  const auto page = client.Get("/", {{"Origin", "http://" + served}});
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  // A seat's token is a seat's, not the host's: it opens nothing on 127.0.0.1's /call/.
  const auto with_seat = httplib::Client("127.0.0.1", port_)
                             .Post("/call/Greet", {{"X-Kavro-Token", seat}}, R"(["Ada"])", "application/json");
  ASSERT_TRUE(with_seat);
  EXPECT_EQ(with_seat->status, 403);
}

}  // namespace
