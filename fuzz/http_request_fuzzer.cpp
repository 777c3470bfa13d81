// Fuzz target: bytes arriving on one kavro-web connection, framed and answered as the server does.
//
// An input is whatever a peer sends. Each request found in it is answered in turn through the
// server's own checks, router and method table, until one closes the connection; a request still
// arriving has its head checked. Every answer must be one well-formed HTTP answer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "service/app/app.h"
#include "service/app/method_table.h"
#include "shell/application.h"
#include "shell/web/exchange_stream.h"
#include "shell/web/http_limits.h"
#include "shell/web/request_framing.h"
#include "shell/web/web_server.h"

namespace {

// The seeds carry this token and the Host 127.0.0.1:0 (the server is never started, so its port is 0).
constexpr const char* fuzz_token = "fuzz-token-0123456789";

constexpr kavro::Embedded_file page[] = {
    {"index.html", "text/html", "<!doctype html><div id=\"app\"></div>"},
};

struct Served_game {
  kavro::App app{"/nonexistent/kavro-fuzz/simulation/"};
  kavro::Method_table methods{app};
  kavro::Application application{.window = {}, .page = page, .app = app, .methods = methods, .enumerations = {}};
  kavro::Web_server server{application, fuzz_token};
};

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Served_game game;
  const kavro::Connection_ends ends{"127.0.0.1", 40000, "127.0.0.1", 0};
  std::string_view received(reinterpret_cast<const char*>(data), size);
  for (;;) {
    const kavro::Request_frame frame =
        kavro::frame_request(received, kavro::http_limits::max_head_bytes, kavro::http_limits::max_body_bytes);
    if (!frame.complete) {
      if (frame.head_complete) (void)game.server.refuses_head(received.substr(0, frame.head_size), ends);
      return 0;
    }
    require(frame.size <= received.size());
    std::string answer;
    kavro::Exchange_stream stream(received.substr(0, frame.size), ends, [&](const char* bytes, std::size_t count) {
      answer.append(bytes, count);
      return static_cast<ssize_t>(count);
    });
    bool close = false;
    game.server.answer(stream, close);
    const int status = stream.answered_status();
    if (status != 0) {
      require(answer.starts_with("HTTP/1.1 "));
      require(answer.find("\r\n\r\n") != std::string::npos);
      // Every refusal is the JSON form of an error (an answer to HEAD has no body; the parser skips
      // blanks before the method).
      const std::size_t method = std::min(received.find_first_not_of(" \t\r\n"), received.size());
      const bool head = received.substr(method).starts_with("HEAD");
      if (status >= 400 && !head) require(answer.find("\r\n\r\n{\"error\":\"") != std::string::npos);
    }
    received.remove_prefix(frame.size);
    if (close || status == 0 || status >= 400 || !stream.read_whole_request()) return 0;
  }
}
