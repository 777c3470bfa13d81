// Test support for kavro-web: the program started in a folder of its own, and raw connections to it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kavro_test {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The program under test: this build's kavro-web, or the one KAVRO_WEB_PROGRAM names (the Windows
// kavro-web.exe), started through KAVRO_WEB_RUNNER when that is set (wine64).
inline fs::path program_under_test() {
  const char* program = std::getenv("KAVRO_WEB_PROGRAM");
  return program != nullptr ? fs::path(program) : fs::path(KAVRO_WEB);
}
inline std::string runner() {
  const char* runner = std::getenv("KAVRO_WEB_RUNNER");
  return runner != nullptr ? std::string(runner) + " " : std::string();
}

// kavro-web started from a copy in a temporary folder, which is then its data folder.
class Running_web_shell {
 public:
  explicit Running_web_shell(const std::string& arguments)
      : folder_(fs::temp_directory_path() /
                ("kavro-web-test-" + std::to_string(::getpid()) + "-" + std::to_string(++count_))) {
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
    return wait_for_exit();
  }

  // Waits for the program to end by itself and gives the exit status.
  int wait_for_exit() {
    while (!read_line().empty()) {
    }  // what else it prints, so that it never writes into a closed pipe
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
  std::filesystem::path folder_;
  FILE* output_ = nullptr;
  pid_t pid_ = 0;
  std::string address_line_;
};

// A connection that sends whatever bytes it is given, for requests no well-behaved client makes.
class Raw_connection {
 public:
  explicit Raw_connection(int port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~Raw_connection() { ::close(socket_); }
  Raw_connection(const Raw_connection&) = delete;
  Raw_connection& operator=(const Raw_connection&) = delete;

  bool connected() const { return connected_; }
  bool send(std::string_view bytes) {
    return ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // Everything received until `done` holds for it, the server closes, or `limit` passes.
  std::string receive(std::chrono::milliseconds limit, const std::function<bool(const std::string&)>& done = {}) {
    const auto until = Clock::now() + limit;
    while (!(done && done(received_)) && !closed_) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
      if (left <= std::chrono::milliseconds(0)) break;
      pollfd readable{socket_, POLLIN, 0};
      if (::poll(&readable, 1, static_cast<int>(left.count())) <= 0) continue;
      char bytes[65536];
      const ssize_t n = ::recv(socket_, bytes, sizeof bytes, 0);
      if (n <= 0)
        closed_ = true;
      else
        received_.append(bytes, static_cast<std::size_t>(n));
    }
    return received_;
  }
  bool closed_by_server() const { return closed_; }

 private:
  int socket_;
  bool connected_ = false;
  bool closed_ = false;
  std::string received_;
};

}  // namespace kavro_test
