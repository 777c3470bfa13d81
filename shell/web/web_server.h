// Web_server: the game's page and App's calls over HTTP on 127.0.0.1, for any browser.
#pragma once

#include <httplib.h>

#include <expected>
#include <string>
#include <thread>

#include "shell/application.h"

namespace kavro {

// Serves GET of the embedded page (no token needed) and POST /call/<Method> with a JSON array of
// arguments and the header X-Kavro-Token. Answers: 200 {"result": ...} or 200 {"error": text} when
// the method fails; 400 for arguments that are not a JSON array of the right number and kinds; 403
// for a missing or wrong token, or a Host or Origin other than 127.0.0.1:PORT or localhost:PORT;
// 404 for an unknown method or file; 413 for a body over 1 MiB.
class Web_server {
 public:
  Web_server(const Application& application, std::string token);
  ~Web_server() { stop(); }

  // Listens on 127.0.0.1:`port` (0 picks a free port) and serves on a thread of its own; returns
  // once requests are being accepted, with the port, or with an error text.
  std::expected<int, std::string> start(int port);
  // Stops serving and waits for the serving thread.
  void stop();

 private:
  bool is_trusted_request(const httplib::Request& request) const;
  void serve_page(const httplib::Request& request, httplib::Response& response) const;
  void serve_call(const httplib::Request& request, httplib::Response& response) const;

  const Application& application_;
  const std::string token_;
  int port_ = 0;
  httplib::Server server_;
  std::thread serving_;
};

}  // namespace kavro
