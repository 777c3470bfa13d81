// Desktop_host: a game hosted from the desktop window, served as kavro-web serves one.
#pragma once

#include <expected>
#include <string>

#include "service/host/lobby.h"
#include "shell/application.h"
#include "shell/web/web_server.h"

namespace kavro {

// The window's bridge is not HTTP, and the players' pages reach a host over HTTP only. So hosting
// from the window starts kavro-web's server in this process, over the same App: on 127.0.0.1 with
// a token of its own, and with the lobby, whose listener on the network opens only while a game
// is hosted. The window then shows that server's page, which hosts as kavro-web's does.
class Desktop_host {
 public:
  explicit Desktop_host(const Application& application);
  ~Desktop_host() { server_.stop(); }  // before the lobby it serves goes
  Desktop_host(const Desktop_host&) = delete;
  Desktop_host& operator=(const Desktop_host&) = delete;

  // The address of the page that opens the host panel, starting the server the first time; or why
  // it cannot be served.
  std::expected<std::string, std::string> host_page();

 private:
  const std::string token_;
  Web_server server_;
  Lobby lobby_;
  int port_ = 0;
};

}  // namespace kavro
