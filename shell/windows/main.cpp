// kavro.exe: the desktop game on Windows. Serves the page on 127.0.0.1 and plays it in an Edge app
// window (or the default browser beside a small Quit window) until that window closes.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "service/app/app.h"
#include "service/app/method_table.h"
#include "service/host/lobby.h"
#include "service/setup/data_folder.h"
#include "service/setup/startup.h"
#include "shell/application.h"
#include "shell/web/web_options.h"
#include "shell/web/web_server.h"
#include "shell/windows/browser.h"
#include "shell/windows/quit_window.h"
#include "shell/windows/running_game.h"
#include "shell/windows/wide_text.h"
#include "simulation/base/fatal.h"
#include "simulation/base/workers.h"

namespace {

namespace fs = std::filesystem;

void show_message_box(std::string_view text) {
  MessageBoxW(nullptr, kavro::windows::wide(text).c_str(), L"Kavro", MB_OK | MB_ICONERROR);
}

// Started from Explorer, the program has no standard output or error: its trace and messages go
// to kavro.log in the data folder instead.
void log_to_file_without_console(const fs::path& data_folder) {
  if (GetStdHandle(STD_ERROR_HANDLE) != nullptr) return;
  const fs::path log = data_folder / L"kavro.log";
  _wfreopen(log.c_str(), L"w", stderr);
  _wfreopen(log.c_str(), L"a", stdout);
}

// Opens the game at `address` in Edge's app window when Edge is there, else in the default browser.
void open_running_game(const std::string& address, const fs::path& profile_folder) {
  if (const auto edge = kavro::windows::find_edge()) {
    if (const HANDLE edge_process = kavro::windows::open_in_edge(*edge, address, profile_folder)) {
      CloseHandle(edge_process);
      return;
    }
  }
  if (!kavro::windows::open_in_default_browser(address)) kavro::fatal("no browser could open " + address);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  kavro::show_fatal_messages_with(show_message_box);
  kavro::worker_count();  // a bad KAVRO_WORKERS stops the game now, in a message box
  // %LOCALAPPDATA%\Kavro when the game's folder is read-only (under Program Files, say).
  auto chosen_folder = kavro::choose_data_folder();
  if (!chosen_folder) kavro::fatal(chosen_folder.error());
  const fs::path data_folder = std::move(*chosen_folder);
  log_to_file_without_console(data_folder);
  const fs::path profile_folder = data_folder / L"edge-profile";

  kavro::windows::Running_game running(data_folder);
  if (running.is_elsewhere()) {
    const auto address = running.address();
    if (!address)
      kavro::fatal("another Kavro serves " + kavro::platform::path_text(data_folder) + " but does not answer");
    open_running_game(*address, profile_folder);
    return 0;
  }

  kavro::ensure_settings(data_folder);
  kavro::set_data_folder(data_folder);
  kavro::App app(kavro::simulation_folder());
  const kavro::Method_table methods(app);
  const kavro::Application application = kavro::kavro_application(app, methods);
  const std::string token = kavro::random_token();
  kavro::Web_server server(application, token);
  // Hosting a game listens on the network only while it is hosted, on the address the host chose.
  kavro::Lobby lobby(app, methods, server.lobby_network());
  server.serve_lobby(lobby);
  app.startup(&server);
  const auto port = server.start(0);
  if (!port) kavro::fatal(port.error());
  const std::string address = "http://127.0.0.1:" + std::to_string(*port) + "/?token=" + token;
  running.publish(address);
  std::cout << "Kavro is served at " << address << std::endl;

  // Edge's app window is the game's window: the game ends when it closes.
  if (const auto edge = kavro::windows::find_edge()) {
    if (const HANDLE edge_process = kavro::windows::open_in_edge(*edge, address, profile_folder)) {
      WaitForSingleObject(edge_process, INFINITE);
      CloseHandle(edge_process);
      server.stop();
      return 0;
    }
  }
  if (!kavro::windows::open_in_default_browser(address))
    std::cerr << "Error: no browser could open " << address << '\n';
  if (!kavro::windows::run_quit_window()) kavro::fatal("cannot show the window that ends the game");
  server.stop();
  return 0;
}
