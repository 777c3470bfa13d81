// kavro-web: the game served to a browser on 127.0.0.1 until Ctrl+C or the system's request to stop.
#include <cstdlib>
#include <iostream>
#include <span>

#include "platform/platform.h"
#include "service/app/app.h"
#include "service/app/method_table.h"
#include "service/host/lobby.h"
#include "service/setup/data_folder.h"
#include "service/setup/startup.h"
#include "shell/application.h"
#include "shell/web/web_options.h"
#include "shell/web/web_server.h"

int main(int argc, char** argv) {
  auto options = kavro::parse_web_options(std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
  if (!options) {
    std::cerr << "Error: " << options.error() << '\n' << kavro::web_usage;
    return 2;
  }
  if (options->help) {
    std::cout << kavro::web_usage;
    return 0;
  }
  const auto token = kavro::chosen_token(*options, std::getenv("KAVRO_TOKEN"));
  if (!token) {
    std::cerr << "Error: " << token.error() << '\n';
    return 2;
  }

  kavro::platform::catch_stop_requests();

  kavro::start_up();
  kavro::App app(kavro::simulation_folder());
  const kavro::Method_table methods(app);
  const kavro::Application application = kavro::kavro_application(app, methods);
  kavro::Web_server server(application, *token);
  // Hosting a game listens on the network only while it is hosted, on the address the host chose.
  kavro::Lobby lobby(app, methods, server.lobby_network());
  server.serve_lobby(lobby);
  app.startup(&server);
  const auto port = server.start(options->port);
  if (!port) {
    std::cerr << "Error: " << port.error() << '\n';
    server.stop();  // while the lobby it serves is still there
    return 1;
  }
  std::cout << "Kavro is served at http://127.0.0.1:" << *port << "/?token=" << *token << std::endl;

  kavro::platform::wait_for_stop_request();
  server.stop();
  return 0;
}
