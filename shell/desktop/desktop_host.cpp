// Desktop_host: kavro-web's server and lobby, started when the window's player first hosts.
#include "shell/desktop/desktop_host.h"

#include "service/host/secrets.h"

namespace kavro {

Desktop_host::Desktop_host(const Application& application)
    : token_(new_seat_token()),
      server_(application, token_),
      lobby_(application.app, application.methods, server_.lobby_network()) {
  server_.serve_lobby(lobby_);
}

std::expected<std::string, std::string> Desktop_host::host_page() {
  if (port_ == 0) {
    const auto port = server_.start(0);
    if (!port) return std::unexpected("the game cannot be served for hosting: " + port.error());
    port_ = *port;
  }
  return "http://127.0.0.1:" + std::to_string(port_) + "/?token=" + token_ + "&host";
}

}  // namespace kavro
