// Web_server: routes, the checks every request passes, and the HTTP form of a call's answer.
#include "shell/web/web_server.h"

#include <chrono>
#include <string_view>

#include "platform/platform.h"
#include "service/method_table.h"
#include "shell/page_files.h"
#include "simulation/json/writer.h"

namespace kavro {
namespace {

constexpr std::size_t max_body_bytes = std::size_t{1} << 20;
constexpr const char* json_type = "application/json";

// Compares in time independent of where the texts differ, so the token cannot be guessed bytewise.
bool same_secret(std::string_view given, std::string_view expected) {
  if (given.size() != expected.size() || expected.empty()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < given.size(); ++i) difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
  return difference == 0;
}

void answer_error(httplib::Response& response, int status, std::string_view text) {
  std::string body = "{\"error\":";
  json::append_string(body, text);
  response.status = status;
  response.set_content(body + "}", json_type);
}

int http_status(Call_error_kind kind) {
  switch (kind) {
    case Call_error_kind::unknown_method:
      return 404;
    case Call_error_kind::bad_arguments:
      return 400;
    case Call_error_kind::failed:
      break;
  }
  return 200;  // the method ran; its error text is its answer
}

}  // namespace

Web_server::Web_server(const Application& application, std::string token)
    : application_(application), token_(std::move(token)) {
  server_.set_payload_max_length(max_body_bytes);
  // Answers are small and go out in pieces; waiting to merge them costs a browser tens of milliseconds.
  server_.set_tcp_nodelay(true);
  // The library's default also shares the port with any later listener (SO_REUSEPORT), which would
  // split the player's requests between two programs; only reuse a port left waiting by a closed one.
  server_.set_socket_options([](socket_t socket) { platform::keep_port_to_itself(socket); });
  // Every request, the page's files included: a page on another site must not reach the game
  // through the player's browser, not even by rebinding a name to 127.0.0.1.
  server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    if (is_trusted_request(request)) return httplib::Server::HandlerResponse::Unhandled;
    answer_error(response, 403, "requests must come from this game's own page");
    return httplib::Server::HandlerResponse::Handled;
  });
  server_.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
    serve_page(request, response);
  });
  server_.Post(R"(/call/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
    serve_call(request, response);
  });
}

std::expected<int, std::string> Web_server::start(int port) {
  const int bound = port == 0 ? server_.bind_to_any_port("127.0.0.1") : (server_.bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) return std::unexpected("cannot listen on 127.0.0.1:" + std::to_string(port));
  port_ = bound;
  serving_ = std::thread([this] { server_.listen_after_bind(); });
  // stop() only reaches a server that is running; until then it would be lost.
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return bound;
}

void Web_server::stop() {
  if (!serving_.joinable()) return;
  server_.stop();
  serving_.join();
}

bool Web_server::is_trusted_request(const httplib::Request& request) const {
  const std::string port = std::to_string(port_);
  const std::string host = request.get_header_value("Host");
  if (host != "127.0.0.1:" + port && host != "localhost:" + port) return false;
  if (!request.has_header("Origin")) return true;
  const std::string origin = request.get_header_value("Origin");
  return origin == "http://127.0.0.1:" + port || origin == "http://localhost:" + port;
}

void Web_server::serve_page(const httplib::Request& request, httplib::Response& response) const {
  const Embedded_file* file = find_page_file(application_.page, request.path);
  if (file == nullptr) return answer_error(response, 404, "no such file");
  response.set_content(file->bytes.data(), file->bytes.size(), content_type_header(*file).c_str());
}

void Web_server::serve_call(const httplib::Request& request, httplib::Response& response) const {
  if (!same_secret(request.get_header_value("X-Kavro-Token"), token_))
    return answer_error(response, 403, "missing or wrong X-Kavro-Token");
  const Call_result answer = application_.methods.call(request.matches[1].str(), request.body);
  if (!answer) return answer_error(response, http_status(answer.error().kind), answer.error().text);
  response.set_content("{\"result\":" + *answer + "}", json_type);
}

}  // namespace kavro
