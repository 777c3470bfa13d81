// kavro-web under load: idle, trickling, oversized, compressed, chunked and pipelining peers beside a
// player whose every call and page fetch must be answered within a second. Bounded: 10 s, fixed counts.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/shell/web_shell_support.h"

namespace {

using namespace std::chrono_literals;
using kavro_test::Clock;
using kavro_test::Raw_connection;

constexpr const char* token = "load-test-token-0123456789";
constexpr int idle_connections = 200;
constexpr int trickling_connections = 8;
constexpr auto player_time = 10s;

// A misbehaving peer: runs `one_round` on fresh connections until told to stop.
void misbehave(int port, const std::atomic<bool>& running, const std::function<void(Raw_connection&)>& one_round) {
  while (running) {
    Raw_connection connection(port);
    if (connection.connected()) one_round(connection);
  }
}

std::string head(const std::string& host, const std::string& lines) {
  return "POST /call/Greet HTTP/1.1\r\nHost: " + host + "\r\n" + lines + "\r\n";
}

TEST(Web_load, the_player_is_answered_within_a_second_while_others_misbehave) {
  std::signal(SIGPIPE, SIG_IGN);
  kavro_test::Running_web_shell shell(std::string("--port 0 --token ") + token);
  std::smatch match;
  const std::regex address(R"(http://127\.0\.0\.1:(\d+)/)");
  ASSERT_TRUE(std::regex_search(shell.address_line(), match, address)) << shell.address_line();
  const int port = std::stoi(match[1]);
  const std::string host = "127.0.0.1:" + std::to_string(port);
  const std::string with_token = std::string("X-Kavro-Token: ") + token + "\r\n";

  std::atomic<bool> running = true;
  std::atomic<int> idle_open = 0;
  std::vector<std::thread> peers;
  // Idle: connections that never send a byte, reopened whenever the server closes one.
  peers.emplace_back([&] {
    std::vector<std::unique_ptr<Raw_connection>> idle;
    while (running) {
      std::erase_if(idle, [](const auto& connection) {
        connection->receive(0ms);
        return connection->closed_by_server();
      });
      while (idle.size() < idle_connections) idle.push_back(std::make_unique<Raw_connection>(port));
      idle_open = static_cast<int>(idle.size());
      idle.front()->receive(100ms);  // paces the sweep: waits a moment for the server to close one
    }
  });
  // Trickling: a head sent one byte every 100 ms, never finished in time.
  for (int i = 0; i < trickling_connections; ++i)
    peers.emplace_back([&] {
      misbehave(port, running, [&](Raw_connection& connection) {
        const std::string bytes = head(host, "X-Padding: " + std::string(1000, 'x') + "\r\n");
        for (char byte : bytes) {
          if (!running || !connection.send(std::string_view(&byte, 1))) return;
          if (!connection.receive(100ms).empty() || connection.closed_by_server()) return;
        }
      });
    });
  // Oversized: 2 GB announced and sent as fast as it is taken, with the token and without.
  for (const std::string& token_line : {with_token, std::string()})
    peers.emplace_back([&, token_line] {
      misbehave(port, running, [&](Raw_connection& connection) {
        connection.send(head(host, token_line + "Content-Length: 2000000000\r\n"));
        const std::string block(64 * 1024, 'a');
        while (running && connection.send(block)) {
        }
      });
    });
  // Chunked: an endless chunked body, with the token and without.
  for (const std::string& token_line : {with_token, std::string()})
    peers.emplace_back([&, token_line] {
      misbehave(port, running, [&](Raw_connection& connection) {
        connection.send(head(host, token_line + "Transfer-Encoding: chunked\r\n"));
        const std::string chunk = "10000\r\n" + std::string(0x10000, 'a') + "\r\n";
        while (running && connection.send(chunk)) {
        }
      });
    });
  // Compressed: gzip bodies, refused.
  peers.emplace_back([&] {
    misbehave(port, running, [&](Raw_connection& connection) {
      connection.send(head(host, with_token + "Content-Encoding: gzip\r\nContent-Length: 1000\r\n") +
                      std::string(1000, '\x1f'));
      connection.receive(1s);
    });
  });
  // Pipelined: two calls in one write, both read.
  peers.emplace_back([&] {
    misbehave(port, running, [&](Raw_connection& connection) {
      const std::string call = head(host, with_token + "Content-Length: 7\r\n") + R"(["Eve"])";
      for (int i = 0; i < 20 && running; ++i) {
        connection.send(call + call);
        std::size_t answered = 0;
        connection.receive(1s, [&](const std::string& got) {
          answered = 0;
          for (std::size_t at = got.find("Hello Eve"); at != std::string::npos; at = got.find("Hello Eve", at + 1))
            ++answered;
          return answered >= 2 * static_cast<std::size_t>(i + 1);
        });
      }
    });
  });

  // The misbehaving peers are in place once the idle connections are all open.
  const auto setting_up = Clock::now() + 10s;
  while (idle_open < idle_connections && Clock::now() < setting_up) std::this_thread::yield();
  ASSERT_EQ(idle_open, idle_connections);

  // The player: a call on a kept-alive connection and a page fetch, again and again.
  httplib::Client calls("127.0.0.1", port);
  calls.set_keep_alive(true);
  const httplib::Headers headers{{"X-Kavro-Token", token}};
  std::vector<double> latencies_ms;
  int failures = 0;
  const auto player_end = Clock::now() + player_time;
  for (int i = 0; Clock::now() < player_end; ++i) {
    const auto started = Clock::now();
    bool answered = false;
    if (i % 2 == 0) {
      const auto greeting = calls.Post("/call/Greet", headers, R"(["Ada"])", "application/json");
      answered = greeting && greeting->body == R"({"result":"Hello Ada, It's show time!"})";
    } else {
      const auto page = httplib::Client("127.0.0.1", port).Get("/");
      answered = page && page->status == 200 && page->body.find("id=\"app\"") != std::string::npos;
    }
    latencies_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    if (!answered) ++failures;
  }
  running = false;
  for (std::thread& peer : peers) peer.join();

  std::ranges::sort(latencies_ms);
  const double median = latencies_ms[latencies_ms.size() / 2];
  const double p99 = latencies_ms[latencies_ms.size() * 99 / 100];
  const double longest = latencies_ms.back();
  std::printf("player: %zu requests, %d failed; latency median %.2f ms, p99 %.2f ms, max %.2f ms\n",
              latencies_ms.size(), failures, median, p99, longest);
  EXPECT_EQ(failures, 0);
  EXPECT_LT(longest, 1000.0);
  EXPECT_EQ(shell.stop(), 0);
}

}  // namespace
