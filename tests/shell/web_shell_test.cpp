// kavro-web run as a real program: its address line, the page, the calls and every refusal, and its stop.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "cmake/embed/embedded_files.h"
#include "tests/shell/web_shell_support.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

using kavro_test::Raw_connection;
using kavro_test::Running_web_shell;

// How often `text` occurs in `in`.
std::size_t occurrences(const std::string& in, std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = in.find(text); at != std::string::npos; at = in.find(text, at + text.size())) ++count;
  return count;
}

const std::regex address_pattern(R"(^Kavro is served at http://127\.0\.0\.1:(\d+)/\?token=([A-Za-z0-9._~-]+)\n$)");

class Web_shell : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::signal(SIGPIPE, SIG_IGN);  // a refused request may be closed while its body is still being sent
    shell_ = new Running_web_shell("--port 0 --token test-token-for-the-suite");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(shell_->address_line(), match, address_pattern)) << shell_->address_line();
    port_ = std::stoi(match[1]);
  }
  static void TearDownTestSuite() {
    EXPECT_EQ(shell_->stop(), 0);
    delete shell_;
  }

  static httplib::Result post(const std::string& method, const std::string& body, httplib::Headers headers = {}) {
    httplib::Client client("127.0.0.1", port_);
    // A mebibyte through wine's sockets on a busy machine takes seconds, more than the default 5.
    client.set_read_timeout(std::chrono::seconds(60));
    client.set_write_timeout(std::chrono::seconds(60));
    if (!headers.contains("X-Kavro-Token")) headers.emplace("X-Kavro-Token", "test-token-for-the-suite");
    return client.Post(("/call/" + method).c_str(), headers, body, "application/json");
  }

  static inline Running_web_shell* shell_ = nullptr;
  static inline int port_ = 0;
};

TEST_F(Web_shell, starts_in_its_own_folder) {
  EXPECT_TRUE(fs::exists(shell_->folder() / "simulation/config/sim_config.json"));
}

TEST_F(Web_shell, serves_every_page_file_with_its_type_and_index_html_at_the_root) {
  httplib::Client client("127.0.0.1", port_);
  ASSERT_FALSE(kavro::page_files().empty());
  for (const auto& file : kavro::page_files()) {
    std::string path(1, '/');
    path += file.path;
    const auto answer = client.Get(path.c_str());
    ASSERT_TRUE(answer) << file.path;
    EXPECT_EQ(answer->status, 200) << file.path;
    EXPECT_EQ(answer->body, file.bytes) << file.path;
    EXPECT_TRUE(answer->get_header_value("Content-Type").starts_with(file.mime_type)) << file.path;
  }
  const auto root = client.Get("/");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->status, 200);
  EXPECT_EQ(root->get_header_value("Content-Type"), "text/html; charset=utf-8");
  const auto index = std::ranges::find(kavro::page_files(), "index.html", &kavro::Embedded_file::path);
  ASSERT_NE(index, kavro::page_files().end());
  EXPECT_EQ(root->body, index->bytes);
  EXPECT_NE(root->body.find("id=\"app\""), std::string::npos);

  const auto missing = client.Get("/assets/no-such-file.js");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
}

TEST_F(Web_shell, a_call_to_a_path_no_call_has_is_named_by_its_path) {
  httplib::Client client("127.0.0.1", port_);
  for (const char* path : {"/call/Greet/extra", "/calls/Greet", "/"}) {
    const auto answer = client.Post(path, {{"X-Kavro-Token", "test-token-for-the-suite"}}, "[]", "application/json");
    ASSERT_TRUE(answer) << path;
    EXPECT_EQ(answer->status, 404) << path;
    EXPECT_EQ(answer->body, std::string("{\"error\":\"there is no call at ") + path + "\"}");
  }
}

TEST_F(Web_shell, answers_calls_with_the_result_or_the_methods_error) {
  const auto greeting = post("Greet", R"(["Ada"])");
  ASSERT_TRUE(greeting);
  EXPECT_EQ(greeting->status, 200);
  EXPECT_EQ(greeting->body, R"({"result":"Hello Ada, It's show time!"})");
  EXPECT_EQ(greeting->get_header_value("Content-Type"), "application/json");

  const auto step = post("Get_simulation_step", "[]");
  ASSERT_TRUE(step);
  EXPECT_EQ(step->body, R"({"result":-1})");

  const auto failed = post("Get_bank_balance", "[0]");
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->status, 200);
  EXPECT_EQ(failed->body, R"({"error":"game hasn't loaded yet"})");
}

TEST_F(Web_shell, takes_a_body_of_exactly_one_mebibyte) {
  const std::string name((std::size_t{1} << 20) - 4, 'a');  // 4: the brackets and quotes around it
  const auto answer = post("Greet", "[\"" + name + "\"]");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, "{\"result\":\"Hello " + name + ", It's show time!\"}");
}

// A request the server refuses, and how.
struct Refusal {
  std::string what;          ///< description
  std::string method;        ///< the method called
  std::string body;          ///< request body
  httplib::Headers headers;  ///< headers to add or override
  int status;                ///< expected HTTP status
};

TEST_F(Web_shell, refuses_calls_it_must_not_serve) {
  const std::string port = std::to_string(port_);
  const std::vector<Refusal> refusals{
      {"no token", "Greet", R"(["Ada"])", {{"X-Kavro-Token", ""}}, 403},
      {"wrong token", "Greet", R"(["Ada"])", {{"X-Kavro-Token", "test-token-for-the-suitE"}}, 403},
      {"unknown method", "Greed", R"(["Ada"])", {}, 404},
      {"malformed body", "Greet", R"(["Ada")", {}, 400},
      {"body not an array", "Greet", R"("Ada")", {}, 400},
      {"too few arguments", "Greet", "[]", {}, 400},
      {"argument of the wrong kind", "Greet", "[1]", {}, 400},
      {"foreign Host", "Greet", R"(["Ada"])", {{"Host", "kavro.example:" + port}}, 403},
      {"Host on another port", "Greet", R"(["Ada"])", {{"Host", "127.0.0.1:1"}}, 403},
      {"foreign Origin", "Greet", R"(["Ada"])", {{"Origin", "http://kavro.example"}}, 403},
      {"body over 1 MiB", "Greet", std::string((std::size_t{1} << 20) + 1, ' '), {}, 413},
  };
  for (const Refusal& refusal : refusals) {
    const auto answer = post(refusal.method, refusal.body, refusal.headers);
    ASSERT_TRUE(answer) << refusal.what;
    EXPECT_EQ(answer->status, refusal.status) << refusal.what;
    EXPECT_TRUE(answer->body.starts_with("{\"error\":\"")) << refusal.what << answer->body;
  }
}

// A request sent byte for byte, and the refusal it must get.
struct Raw_refusal {
  std::string what;  ///< description
  std::string head;  ///< request line and headers; {host} and {token} are filled in
  std::string body;  ///< what follows the head (often only a part of what the head announces)
  int status;        ///< expected status
  std::string text;  ///< expected error text
};

std::string filled(std::string text, const std::string& host) {
  for (const auto& [name, value] :
       {std::pair<std::string, std::string>{"{host}", host}, {"{token}", "test-token-for-the-suite"}})
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name))
      text.replace(at, name.size(), value);
  return text;
}

TEST_F(Web_shell, refuses_malformed_and_unsafe_requests_without_waiting_for_their_body) {
  const std::string chunk_64k = "10000\r\n" + std::string(0x10000, 'a') + "\r\n";
  std::string over_1mib_chunked;
  for (int i = 0; i < 16; ++i) over_1mib_chunked += chunk_64k;
  over_1mib_chunked += "1\r\na\r\n0\r\n\r\n";
  const std::string call = "POST /call/Greet HTTP/1.1\r\nHost: {host}\r\n";
  const std::vector<Raw_refusal> refusals{
      {"two Host headers",
       "POST /call/Greet HTTP/1.1\r\nHost: {host}\r\nHost: kavro.example\r\nX-Kavro-Token: {token}\r\nContent-Length: "
       "7\r\n\r\n",
       R"(["Ada"])", 400, "a request has one Host header"},
      {"two different Content-Lengths",
       call + "X-Kavro-Token: {token}\r\nContent-Length: 7\r\nContent-Length: 70\r\n\r\n", R"(["Ada"])", 400,
       "the Content-Length headers differ"},
      {"an absolute-form target", "GET http://{host}/ HTTP/1.1\r\nHost: {host}\r\n\r\n", "", 400,
       "the request target must be a path"},
      {"a malformed request line", "GARBAGE\r\nHost: {host}\r\n\r\n", "", 400, "the request is malformed"},
      {"a chunked body without the token, 1 GiB announced", call + "Transfer-Encoding: chunked\r\n\r\n",
       "40000000\r\nabc", 403, "missing or wrong X-Kavro-Token"},
      {"a body without the token, before it arrives", call + "Content-Length: 100000\r\n\r\n", "", 403,
       "missing or wrong X-Kavro-Token"},
      {"a foreign Host, before the body arrives",
       "POST /call/Greet HTTP/1.1\r\nHost: kavro.example\r\nContent-Length: 100000\r\n\r\n", "", 403,
       "requests must come from this game's own page"},
      {"a Content-Length over 1 MiB, before the body",
       call + "X-Kavro-Token: {token}\r\nContent-Length: 2000000000\r\n\r\n", "", 413, "the request is over 1 MiB"},
      {"a chunked body over 1 MiB", call + "X-Kavro-Token: {token}\r\nTransfer-Encoding: chunked\r\n\r\n",
       over_1mib_chunked, 413, "the request is over 1 MiB"},
      {"a gzip body", call + "X-Kavro-Token: {token}\r\nContent-Encoding: gzip\r\nContent-Length: 20\r\n\r\n",
       std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\x8b\x56\x72\x4c\x49\x54\x8a\x05\x00\x00", 20), 415,
       "bodies must not be compressed"},
      {"a transfer coding other than chunked",
       call + "X-Kavro-Token: {token}\r\nTransfer-Encoding: gzip, chunked\r\n\r\n", "", 501,
       "only the chunked transfer coding is understood"},
      {"a call without a length", call + "X-Kavro-Token: {token}\r\n\r\n", "", 411, "a call needs a Content-Length"},
      {"a page request with a body", "GET / HTTP/1.1\r\nHost: {host}\r\nContent-Length: 3\r\n\r\n", "abc", 400,
       "a page request has no body"},
      {"another method", "PUT /call/Greet HTTP/1.1\r\nHost: {host}\r\nContent-Length: 7\r\n\r\n", R"(["Ada"])", 405,
       "only GET and POST are served"},
  };
  const std::string host = "127.0.0.1:" + std::to_string(port_);
  for (const Raw_refusal& refusal : refusals) {
    Raw_connection connection(port_);
    ASSERT_TRUE(connection.connected()) << refusal.what;
    connection.send(filled(refusal.head, host) + refusal.body);
    const std::string answer = connection.receive(2s);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 " + std::to_string(refusal.status) + " ")) << refusal.what << "\n"
                                                                                        << answer;
    EXPECT_TRUE(answer.ends_with("\r\n\r\n{\"error\":\"" + refusal.text + "\"}")) << refusal.what << "\n" << answer;
    EXPECT_TRUE(connection.closed_by_server()) << refusal.what;
  }
}

TEST_F(Web_shell, answers_each_of_several_requests_sent_in_one_write) {
  const std::string host = "127.0.0.1:" + std::to_string(port_);
  const auto greet = [&](const std::string& name) {
    const std::string body = "[\"" + name + "\"]";
    return filled("POST /call/Greet HTTP/1.1\r\nHost: {host}\r\nX-Kavro-Token: {token}\r\nContent-Length: ", host) +
           std::to_string(body.size()) + "\r\n\r\n" + body;
  };
  const std::string chunked_greet =
      filled(
          "POST /call/Greet HTTP/1.1\r\nHost: {host}\r\nX-Kavro-Token: {token}\r\nTransfer-Encoding: chunked\r\n\r\n",
          host) +
      "3\r\n[\"C\r\n5\r\narl\"]\r\n0\r\n\r\n";
  Raw_connection connection(port_);
  ASSERT_TRUE(connection.connected());
  connection.send(greet("Ada") + greet("Bob") + chunked_greet +
                  filled("GET /index.html HTTP/1.1\r\nHost: {host}\r\n\r\n", host));
  const std::string answers =
      connection.receive(5s, [](const std::string& got) { return got.find("id=\"app\"") != std::string::npos; });
  const std::size_t ada = answers.find("Hello Ada,");
  const std::size_t bob = answers.find("Hello Bob,");
  const std::size_t carl = answers.find("Hello Carl,");
  const std::size_t page = answers.find("id=\"app\"");
  ASSERT_NE(ada, std::string::npos) << answers;
  ASSERT_NE(bob, std::string::npos) << answers;
  ASSERT_NE(carl, std::string::npos) << answers;
  ASSERT_NE(page, std::string::npos) << answers;
  EXPECT_TRUE(ada < bob && bob < carl && carl < page);
  EXPECT_EQ(occurrences(answers, "HTTP/1.1 200 OK\r\n"), 4u);
  EXPECT_FALSE(connection.closed_by_server());
}

TEST_F(Web_shell, cuts_off_a_trickling_request_at_its_deadline_and_serves_others_meanwhile) {
  Raw_connection trickler(port_);
  ASSERT_TRUE(trickler.connected());
  const std::string request = "POST /call/Greet HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: " + std::string(200, 'x');
  const auto started = Clock::now();
  std::size_t sent = 0;
  // A byte every 50 ms would take 12 s; the server must end it after its 3 s deadline.
  while (sent < request.size() && !trickler.closed_by_server()) {
    trickler.send(request.substr(sent++, 1));
    if (sent % 20 == 0) {
      const auto greeting = post("Greet", R"(["Ada"])");
      ASSERT_TRUE(greeting);
      EXPECT_EQ(greeting->status, 200);
    }
    if (!trickler.receive(50ms).empty()) break;
  }
  const std::string answer = trickler.receive(2s);
  const auto lasted = Clock::now() - started;
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 408 ")) << answer;
  EXPECT_TRUE(answer.ends_with(R"({"error":"the request did not arrive in time"})")) << answer;
  EXPECT_GE(lasted, 2900ms);
  EXPECT_LT(lasted, 5s);
}

TEST_F(Web_shell, answers_200_calls_made_at_once) {
  std::vector<std::unique_ptr<Raw_connection>> callers;
  const std::string request = filled(
      "POST /call/Get_simulation_step HTTP/1.1\r\nHost: {host}\r\nX-Kavro-Token: {token}\r\nContent-Length: "
      "2\r\n\r\n[]",
      "127.0.0.1:" + std::to_string(port_));
  for (int i = 0; i < 200; ++i) callers.push_back(std::make_unique<Raw_connection>(port_));
  for (const auto& caller : callers) EXPECT_TRUE(caller->connected() && caller->send(request));
  int answered = 0;
  for (const auto& caller : callers)
    answered += caller->receive(10s, [](const std::string& got) { return got.ends_with(R"({"result":-1})"); })
                    .ends_with(R"({"result":-1})");
  EXPECT_EQ(answered, 200);
}

TEST_F(Web_shell, accepts_localhost_and_its_own_origin) {
  const std::string port = std::to_string(port_);
  for (const httplib::Headers& headers :
       {httplib::Headers{{"Host", "localhost:" + port}}, httplib::Headers{{"Origin", "http://127.0.0.1:" + port}},
        httplib::Headers{{"Host", "localhost:" + port}, {"Origin", "http://localhost:" + port}}}) {
    const auto answer = post("Greet", R"(["Ada"])", headers);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200) << headers.begin()->second;
  }
  httplib::Client client("127.0.0.1", port_);
  const auto foreign_page = client.Get("/", {{"Host", "kavro.example"}});
  ASSERT_TRUE(foreign_page);
  EXPECT_EQ(foreign_page->status, 403);
}

TEST_F(Web_shell, a_second_server_cannot_take_its_port) {
  Running_web_shell second("--port " + std::to_string(port_));
  EXPECT_EQ(second.address_line(), "");
  EXPECT_EQ(second.stop(), 1);
  const auto answer = post("Greet", R"(["Ada"])");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
}

TEST(Web_shell_start, makes_a_random_token_when_none_is_given) {
  Running_web_shell first("");
  Running_web_shell second("--port 0");
  std::smatch a, b;
  ASSERT_TRUE(std::regex_match(first.address_line(), a, address_pattern)) << first.address_line();
  ASSERT_TRUE(std::regex_match(second.address_line(), b, address_pattern)) << second.address_line();
  EXPECT_EQ(a[2].length(), 32);
  EXPECT_NE(a[2], b[2]);
  EXPECT_NE(a[1], b[1]);
  EXPECT_EQ(first.stop(), 0);
  EXPECT_EQ(second.stop(), 0);
}

TEST(Web_shell_start, refuses_a_bad_command_line_with_the_reason) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"--port 70000", "Error: --port needs a number from 0 to 65535, not 70000\n"},
      {"--port x", "Error: --port needs a number from 0 to 65535, not x\n"},
      {"--token 'a b c d e f g h i j'", "Error: --token may only hold letters, digits, '-', '_', '.' and '~'\n"},
      {"--token abcdefghijklmno", "Error: --token needs at least 16 characters, not 15\n"},
      {"--token x", "Error: --token needs at least 16 characters, not 1\n"},
      {"--verbose", "Error: unknown option --verbose\n"},
      {"--port", "Error: --port needs a value\n"},
  };
  for (const auto& [arguments, message] : cases) {
    Running_web_shell shell(arguments + " 2>&1");  // the reason goes to standard error
    EXPECT_EQ(shell.address_line(), message) << arguments;
    EXPECT_EQ(shell.wait_for_exit(), 2) << arguments;
  }
}

TEST(Web_shell_start, prints_its_usage_for_help_and_stops) {
  for (const char* arguments : {"--help", "-h", "--port 0 --help"}) {
    Running_web_shell shell(arguments);
    EXPECT_EQ(shell.address_line(), "usage: kavro-web [--port N] [--token T | --token-file F] [--help]\n") << arguments;
    EXPECT_EQ(shell.wait_for_exit(), 0) << arguments;
  }
}

// KAVRO_TOKEN set while it lives.
class Environment_token {
 public:
  explicit Environment_token(const char* token) { ::setenv("KAVRO_TOKEN", token, 1); }
  ~Environment_token() { ::unsetenv("KAVRO_TOKEN"); }
  Environment_token(const Environment_token&) = delete;
  Environment_token& operator=(const Environment_token&) = delete;
};

TEST(Web_shell_start, takes_its_token_from_a_file_or_the_environment_unseen_by_ps) {
  const fs::path file = fs::temp_directory_path() / ("kavro-web-token-" + std::to_string(::getpid()));
  std::ofstream(file) << "from-the-file-0123456789\r\n";
  const auto served_token = [](const std::string& arguments) {
    Running_web_shell shell(arguments);
    std::smatch match;
    EXPECT_TRUE(std::regex_match(shell.address_line(), match, address_pattern)) << shell.address_line();
    EXPECT_EQ(shell.stop(), 0);
    return match.size() > 2 ? match[2].str() : "";
  };
  EXPECT_EQ(served_token("--port 0 --token-file '" + file.string() + "'"), "from-the-file-0123456789");
  {
    const Environment_token environment("from-the-environment-0123");
    EXPECT_EQ(served_token("--port 0"), "from-the-environment-0123");
    EXPECT_EQ(served_token("--port 0 --token-file '" + file.string() + "'"), "from-the-file-0123456789");
    EXPECT_EQ(served_token("--port 0 --token abcdefghijklmnop"), "abcdefghijklmnop");
  }

  const fs::path short_file = file.string() + "-short";
  std::ofstream(short_file) << "short\n";
  const std::vector<std::pair<std::string, std::string>> refusals{
      {"--token-file '" + short_file.string() + "'",
       "Error: the token in " + short_file.string() + " needs at least 16 characters, not 5\n"},
      {"--token-file /nonexistent/token", "Error: cannot read the token file /nonexistent/token\n"},
      {"--token abcdefghijklmnop --token-file '" + file.string() + "'",
       "Error: --token and --token-file cannot both be given\n"},
  };
  for (const auto& [arguments, message] : refusals) {
    Running_web_shell shell(arguments + " 2>&1");
    EXPECT_EQ(shell.address_line(), message) << arguments;
    EXPECT_EQ(shell.wait_for_exit(), 2) << arguments;
  }
  {
    const Environment_token environment("tiny");
    Running_web_shell shell("2>&1");
    EXPECT_EQ(shell.address_line(), "Error: KAVRO_TOKEN needs at least 16 characters, not 4\n");
    EXPECT_EQ(shell.wait_for_exit(), 2);
  }
  fs::remove(file);
  fs::remove(short_file);
}

TEST(Web_shell_start, takes_a_token_of_sixteen_characters) {
  Running_web_shell shell("--port 0 --token abcdefghijklmnop");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(shell.address_line(), match, address_pattern)) << shell.address_line();
  EXPECT_EQ(match[2], "abcdefghijklmnop");
  EXPECT_EQ(shell.stop(), 0);
}

}  // namespace
