// stand_in_edge: takes msedge.exe's place in the test of kavro.exe. It appends its command line to
// the file named by KAVRO_EDGE_LOG, loads the page and calls the game at the --app address as the
// page would, appends what it got, and keeps its "window" open until that file's ".close" sibling
// appears.
#include <windows.h>

#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "shell/windows/wide_text.h"

namespace {

namespace fs = std::filesystem;

// What follows "--app=" on the command line, or nothing.
std::string app_address(const std::string& command_line) {
  const auto start = command_line.find("--app=");
  if (start == std::string::npos) return {};
  const auto end = command_line.find(' ', start);
  return command_line.substr(start + 6, end == std::string::npos ? std::string::npos : end - start - 6);
}

// Loads the page and calls Greet with the address's token; "page 200 call 200 <body>" when both work.
std::string visit(const std::string& address) {
  const std::string prefix = "http://127.0.0.1:";
  if (!address.starts_with(prefix)) return "not a local address";
  const int port = std::stoi(address.substr(prefix.size()));
  const auto token_start = address.find("?token=");
  if (token_start == std::string::npos) return "no token";
  httplib::Client client("127.0.0.1", port);
  const auto page = client.Get(address.substr(address.find('/', prefix.size())));
  const auto call = client.Post("/call/Greet", {{"X-Kavro-Token", address.substr(token_start + 7)}}, R"(["Edge"])",
                                "application/json");
  if (!page || !call) return "no answer";
  return "page " + std::to_string(page->status) + " call " + std::to_string(call->status) + " " + call->body;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const wchar_t* log_name = _wgetenv(L"KAVRO_EDGE_LOG");
  if (log_name == nullptr) return 2;
  const fs::path log = log_name;
  const std::string command_line = kavro::windows::narrow(GetCommandLineW());
  const std::string visited = visit(app_address(command_line));
  std::ofstream(log, std::ios::binary | std::ios::app) << "command: " << command_line << "\nvisit: " << visited << "\n";

  fs::path close = log;
  close += ".close";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!fs::exists(close) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return 0;
}
