// kavro-web hosting a game: the network listener exists only while a game is hosted, only on the
// address the host chose (here the second loopback address, never a real network), serves only
// the page and the seats' calls, and keeps the limits and the Host and Origin checks.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <future>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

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

namespace {

// Holds a port of 127.0.0.2 for as long as it lives, as another program would.
class Port_taken {
 public:
  explicit Port_taken(int port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, lan, &address.sin_addr);
    // As a server would: the port's closed connections may linger a while.
    const int reuse = 1;
    ::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    taken_ = ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(socket_, 1) == 0;
  }
  ~Port_taken() { ::close(socket_); }
  Port_taken(const Port_taken&) = delete;
  Port_taken& operator=(const Port_taken&) = delete;
  bool taken() const { return taken_; }

 private:
  int socket_;
  bool taken_ = false;
};

TEST_F(Lan_listener, a_loaded_game_is_served_again_on_the_port_its_players_pages_know) {
  ASSERT_EQ(host_call("Initial_app_load", "[]")->body, R"({"result":null})");
  const nlohmann::json first = host();
  const int saved_port = first["Port"];
  const auto host_seat = [](const nlohmann::json& hosting) {
    return httplib::Headers{{"X-Kavro-Seat", hosting["Host"]["Seat_token"].get<std::string>()}};
  };
  const auto joined =
      seat_call(lan, saved_port, "Join_game", "[\"" + first["Join_code"].get<std::string>() + "\",\"Ana\",\"Ana Co\"]");
  ASSERT_TRUE(joined);
  const httplib::Headers ana{
      {"X-Kavro-Seat", nlohmann::json::parse(joined->body)["result"]["Seat_token"].get<std::string>()}};
  for (const auto& [method, arguments] : std::vector<std::pair<std::string, std::string>>{
           {"Start_hosted_game", "[]"}, {"Save_hosted_game", R"(["lan"])"}, {"Stop_hosting", "[]"}}) {
    const auto done = seat_call("127.0.0.1", port_, method, arguments, host_seat(first));
    ASSERT_TRUE(done);
    ASSERT_EQ(done->body.find("error"), std::string::npos) << method << done->body;
  }

  // The host hosts again while another program has the port: the game is served where it can be,
  // and the host is told why the players' pages no longer find it.
  auto occupant = std::make_unique<Port_taken>(saved_port);
  ASSERT_TRUE(occupant->taken());
  const nlohmann::json again = host();
  const int other_port = again["Port"];
  ASSERT_NE(other_port, saved_port);
  const auto load = [&] {
    const auto loaded = seat_call("127.0.0.1", port_, "Load_hosted_game", R"(["lan"])", host_seat(again));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->body.find("error"), std::string::npos) << loaded->body;
  };
  load();
  const auto lobby = seat_call("127.0.0.1", port_, "Get_events", "[0]", host_seat(again));
  ASSERT_TRUE(lobby);
  EXPECT_NE(lobby->body.find("before, but 127.0.0.2:" + std::to_string(saved_port) + " cannot be listened on"),
            std::string::npos)
      << lobby->body;
  EXPECT_TRUE(seat_call(lan, other_port, "Get_lobby", "[]", ana)->body.starts_with(R"({"result":)"));

  // Once the port is free, loading the game again takes it back: Ana's page finds her seat there.
  occupant.reset();
  load();
  const auto found = seat_call(lan, saved_port, "Get_lobby", "[]", ana);
  ASSERT_TRUE(found);
  EXPECT_NE(found->body.find("\"Name\":\"Ana\""), std::string::npos) << found->body;
  const auto hosts = seat_call("127.0.0.1", port_, "Get_lobby", "[]", host_seat(again));
  ASSERT_TRUE(hosts);
  EXPECT_NE(hosts->body.find(":" + std::to_string(saved_port) + "/?join="), std::string::npos)
      << "the host's link names the port again" << hosts->body;
}

}  // namespace

namespace {

TEST_F(Lan_listener, held_waits_for_events_leave_the_answering_threads_free_and_have_a_bound) {
  // As many as kavro-web holds at once (its limit on held requests).
  constexpr int held = 96;
  const nlohmann::json hosting = host();
  const int lan_port = hosting["Port"];
  const httplib::Headers seat{{"X-Kavro-Seat", hosting["Host"]["Seat_token"].get<std::string>()}};
  const std::string next = std::to_string(
      nlohmann::json::parse(seat_call(lan, lan_port, "Get_events", "[0]", seat)->body)["result"]["Next"].get<int>());
  const auto wait = [&](int milliseconds) {
    httplib::Client client(lan, lan_port);
    client.set_read_timeout(std::chrono::seconds(40));
    return client.Post("/seat/Wait_for_events", seat, "[" + next + "," + std::to_string(milliseconds) + "]",
                       "application/json");
  };
  // One more than that: the last to arrive is refused at once, with its reason, and the others are held.
  std::vector<std::future<httplib::Result>> waits;
  for (int i = 0; i <= held; ++i) waits.push_back(std::async(std::launch::async, wait, 30000));
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  auto first = waits.end();
  while (first == waits.end() && std::chrono::steady_clock::now() < give_up)
    first = std::ranges::find_if(
        waits, [](auto& answer) { return answer.wait_for(std::chrono::milliseconds(1)) == std::future_status::ready; });
  ASSERT_NE(first, waits.end()) << "no wait was refused";
  const httplib::Result refused = first->get();
  waits.erase(first);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 503) << refused->body;
  EXPECT_EQ(refused->body, R"({"error":"too many requests are waiting already; ask again in a moment"})");

  // Every other call is answered meanwhile, on the listener the waits hold and on 127.0.0.1.
  const auto answered_at_once = [](const httplib::Result& answer) { return answer && answer->status == 200; };
  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(answered_at_once(seat_call(lan, lan_port, "Get_lobby", "[]", seat)));
  EXPECT_TRUE(answered_at_once(host_call("Greet", R"(["Ada"])")));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));

  // An event answers every held wait with it.
  ASSERT_TRUE(answered_at_once(
      seat_call(lan, lan_port, "Watch_game", "[\"" + hosting["Join_code"].get<std::string>() + "\",\"Sam\"]")));
  for (auto& answer : waits) {
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    const httplib::Result read = answer.get();
    ASSERT_TRUE(answered_at_once(read));
    EXPECT_NE(read->body.find("\"Kind\":\"watching\""), std::string::npos) << read->body;
  }
}

}  // namespace

namespace {

TEST_F(Lan_listener, a_wait_pipelined_between_other_calls_is_answered_on_the_threads_for_waits) {
  const nlohmann::json hosting = host();
  const std::string seat = hosting["Host"]["Seat_token"];
  const auto request = [&](const std::string& method, const std::string& body) {
    return "POST /seat/" + method + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
           "\r\nContent-Type: application/json\r\nX-Kavro-Seat: " + seat +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  };
  kavro_test::Raw_connection connection(port_);
  ASSERT_TRUE(
      connection.send(request("Get_lobby", "[]") + request("Wait_for_events", "[0,0]") + request("Get_lobby", "[]")));
  const auto answers = [](const std::string& received) {
    std::size_t count = 0;
    for (std::size_t at = received.find("HTTP/1.1 "); at != std::string::npos; at = received.find("HTTP/1.1 ", at + 1))
      ++count;
    return count;
  };
  const std::string received = connection.receive(
      std::chrono::seconds(10), [&](const std::string& got) { return answers(got) == 3 && got.ends_with("}"); });
  EXPECT_EQ(answers(received), 3u) << received;
  EXPECT_EQ(received.find("HTTP/1.1 200 OK"), 0u) << received;
  EXPECT_EQ(received.find("HTTP/1.1 4"), std::string::npos) << "every answer is a 200: " << received;
  EXPECT_NE(received.find("\"Events\":"), std::string::npos) << received;
}

}  // namespace
