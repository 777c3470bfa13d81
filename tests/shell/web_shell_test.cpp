// kavro-web run as a real program: its address line, the page, the calls and every refusal, and its stop.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "cmake/embed/embedded_files.h"

namespace fs = std::filesystem;

namespace {

// The program under test: this build's kavro-web, or the one KAVRO_WEB_PROGRAM names (the Windows
// kavro-web.exe), started through KAVRO_WEB_RUNNER when that is set (wine64).
fs::path program_under_test() {
  const char* program = std::getenv("KAVRO_WEB_PROGRAM");
  return program != nullptr ? fs::path(program) : fs::path(KAVRO_WEB);
}
std::string runner() {
  const char* runner = std::getenv("KAVRO_WEB_RUNNER");
  return runner != nullptr ? std::string(runner) + " " : std::string();
}

// kavro-web started from a copy in a temporary folder, which is then its data folder.
class Running_web_shell {
 public:
  explicit Running_web_shell(const std::string& arguments)
      : folder_(fs::temp_directory_path() / ("kavro-web-test-" + std::to_string(::getpid()) + "-" + std::to_string(++count_))) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    const fs::path program = folder_ / program_under_test().filename();
    fs::copy_file(program_under_test(), program);
    output_ = ::popen(("echo $$; exec " + runner() + "'" + program.string() + "' " + arguments).c_str(), "r");
    pid_ = std::stoi(read_line());
    address_line_ = read_line();
  }
  ~Running_web_shell() {
    if (output_ != nullptr) stop();
    fs::remove_all(folder_);
  }

  // Presses Ctrl+C (SIGINT, which wine hands to a Windows program as CTRL_C_EVENT) and gives the
  // exit status.
  int stop() {
    ::kill(pid_, SIGINT);
    const int status = ::pclose(output_);
    output_ = nullptr;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const std::string& address_line() const { return address_line_; }
  const fs::path& folder() const { return folder_; }

 private:
  // One line of output, its end as "\n" also from a Windows program (which writes "\r\n").
  std::string read_line() {
    char line[512] = "";
    if (std::fgets(line, sizeof line, output_) == nullptr) return "";
    std::string text = line;
    if (text.ends_with("\r\n")) text.erase(text.size() - 2, 1);
    return text;
  }

  static inline int count_ = 0;
  fs::path folder_;
  FILE* output_ = nullptr;
  pid_t pid_ = 0;
  std::string address_line_;
};

const std::regex address_pattern(R"(^Kavro is served at http://127\.0\.0\.1:(\d+)/\?token=([A-Za-z0-9._~-]+)\n$)");

class Web_shell : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    shell_ = new Running_web_shell("--port 0 --token test-token");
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
    if (!headers.contains("X-Kavro-Token")) headers.emplace("X-Kavro-Token", "test-token");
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
  std::string what;      ///< description
  std::string method;    ///< the method called
  std::string body;      ///< request body
  httplib::Headers headers;  ///< headers to add or override
  int status;            ///< expected HTTP status
};

TEST_F(Web_shell, refuses_calls_it_must_not_serve) {
  const std::string port = std::to_string(port_);
  const std::vector<Refusal> refusals{
      {"no token", "Greet", R"(["Ada"])", {{"X-Kavro-Token", ""}}, 403},
      {"wrong token", "Greet", R"(["Ada"])", {{"X-Kavro-Token", "test-tokeN"}}, 403},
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
    if (refusal.status != 413) {
      EXPECT_TRUE(answer->body.starts_with("{\"error\":\"")) << refusal.what << answer->body;
    }
  }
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

TEST(Web_shell_start, refuses_a_bad_command_line) {
  for (const char* arguments : {"--port 70000", "--port x", "--token 'a b'", "--verbose", "--port"}) {
    Running_web_shell shell(arguments);
    EXPECT_EQ(shell.address_line(), "") << arguments;
    EXPECT_EQ(shell.stop(), 2) << arguments;
  }
}

}  // namespace
