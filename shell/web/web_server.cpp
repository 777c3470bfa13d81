// Web_server: routes, the checks every request passes before its body is read, and the HTTP form of answers.
#include "shell/web/web_server.h"

#include <strings.h>

#include "platform/socket.h"

#include <new>
#include <string_view>
#include <utility>

#include "service/app/method_table.h"
#include "service/host/secrets.h"
#include "shell/page_files.h"
#include "shell/web/http_limits.h"
#include "simulation/json/writer.h"

namespace kavro {
namespace {

constexpr const char* json_type = "application/json";
// The one call held until something happens.
constexpr std::string_view held_call_path = "/seat/Wait_for_events";

// Set on the threads answering the network listener's requests.
thread_local bool answering_network = false;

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

// The text of a refusal the parser makes itself, before any handler runs.
std::string_view parser_refusal_text(int status) {
  switch (status) {
    case 400:
      return "the request is malformed";
    case 413:
      return "the request is over 1 MiB";
    case 414:
      return "the request target is too long";
    case 415:
      return "bodies must not be compressed";
    case 416:
      return "the requested range is invalid";
    default:
      return "the request cannot be served";
  }
}

// The refusal of a path that names no call, e.g. "/call/Greet/extra".
std::string no_call_at(const std::string& path) { return "there is no call at " + path; }

bool has_body(const httplib::Request& request) {
  return request.has_header("Transfer-Encoding") ||
         (request.has_header("Content-Length") && request.get_header_value("Content-Length") != "0");
}

}  // namespace

Web_server::Web_server(const Application& application, std::string token)
    : application_(application),
      token_(std::move(token)),
      connections_([this](Exchange_stream& stream, bool& close) { answer(stream, close); },
                   [this](std::string_view head, const Connection_ends& ends) { return refuses_head(head, ends); },
                   holds) {
  router_.set_payload_max_length(http_limits::max_body_bytes);
  router_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    const std::optional<Refusal> refused = refusal_before_body(request);
    if (!refused) return httplib::Server::HandlerResponse::Unhandled;
    answer_error(response, refused->status, refused->text);
    return httplib::Server::HandlerResponse::Handled;
  });
  head_router_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    const std::optional<Refusal> refused = refusal_before_body(request);
    response.status = refused ? refused->status : 200;
    return httplib::Server::HandlerResponse::Handled;
  });
  // Refusals made by the parser (a malformed head, a target too long) get the same JSON form; a
  // call to a path no route serves is named by its path.
  router_.set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request& request, httplib::Response& response) {
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        if (response.status == 404) {
          answer_error(response, 404, no_call_at(request.path));
        } else {
          answer_error(response, response.status, parser_refusal_text(response.status));
        }
        return httplib::Server::HandlerResponse::Handled;
      }));
  // What escapes a handler: running out of memory is named; the method table answers it for a
  // call, this is for the rest of the answer.
  router_.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr thrown) {
    try {
      std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
      answer_error(response, 500, out_of_memory);
    } catch (...) {
      answer_error(response, 500, "the request failed inside the server");
    }
  });
  router_.Get(R"(/.*)",
              [this](const httplib::Request& request, httplib::Response& response) { serve_page(request, response); });
  router_.Post(R"(/call/([^/]+))",
               [this](const httplib::Request& request, httplib::Response& response,
                      const httplib::ContentReader& read_body) { serve_call(request, response, read_body, false); });
  router_.Post(R"(/seat/([^/]+))",
               [this](const httplib::Request& request, httplib::Response& response,
                      const httplib::ContentReader& read_body) { serve_call(request, response, read_body, true); });
}

std::expected<int, std::string> Web_server::start(int port) {
  const auto bound = connections_.listen(port);
  if (!bound) return bound;
  port_ = *bound;  // before any request is checked against it
  connections_.serve();
  return bound;
}

void Web_server::stop() {
  // The requests held for events are answered first: the listeners wait for them. A stopped
  // server serves the lobby no more, so the lobby may go before the server does (a second stop,
  // from the destructor, must not reach it).
  if (Lobby* lobby = std::exchange(lobby_, nullptr)) lobby->end_waits();
  close_network();
  if (network_closing_.joinable()) network_closing_.join();
  connections_.stop();
}

Lobby_network Web_server::lobby_network() {
  return {[this](const std::string& address, int port) { return open_network(address, port); },
          [this](const std::string& address, int port) { return move_network(address, port); },
          [this] { close_network(); },
          [] {
            List<Network_address> found = List<Network_address>::empty_list();
            for (std::string& address : platform::network_addresses()) found.push_back({std::move(address)});
            return found;
          }};
}

std::expected<int, std::string> Web_server::open_network(const std::string& address, int port) {
  Mutex_lock lock(network_mutex_);
  if (network_) return std::unexpected("the game is served on " + network_address_ + " already");
  // A game hosted on 127.0.0.1 is played from this machine alone, on the listener it has already;
  // every address at once is never served.
  if (address == "127.0.0.1") return port_;
  if (address == "0.0.0.0") return std::unexpected("choose one of this machine's network addresses, not 0.0.0.0");
  if (network_closing_.joinable()) network_closing_.join();
  std::unique_ptr<Connection_server> server = network_listener();
  const auto bound = server->listen(address, port);
  if (!bound) return bound;
  network_address_ = address;
  network_port_ = *bound;
  server->serve();
  network_ = std::move(server);
  return bound;
}

std::unique_ptr<Connection_server> Web_server::network_listener() {
  return std::make_unique<Connection_server>(
      [this](Exchange_stream& stream, bool& close) {
        answering_network = true;
        answer(stream, close);
      },
      [this](std::string_view head, const Connection_ends& ends) { return refuses_head(head, ends); }, holds);
}

std::expected<int, std::string> Web_server::move_network(const std::string& address, int port) {
  const std::string wanted = address + ":" + std::to_string(port);
  std::unique_ptr<Connection_server> replaced;
  {
    Mutex_lock lock(network_mutex_);
    if (address == "127.0.0.1") {
      if (port == port_) return port_;
      return std::unexpected("this computer's own listener is on port " + std::to_string(port_) +
                             "; start Kavro with --port " + std::to_string(port) + " to serve the game there again");
    }
    if (!network_ || address != network_address_) return std::unexpected(address + " is not served now");
    if (port == network_port_) return port;
    std::unique_ptr<Connection_server> server = network_listener();
    const auto bound = server->listen(address, port);
    if (!bound) return std::unexpected(wanted + " cannot be listened on: " + bound.error());
    server->serve();
    replaced = std::exchange(network_, std::move(server));
    network_port_ = *bound;
  }
  if (network_closing_.joinable()) network_closing_.join();
  network_closing_ = std::thread([server = std::move(replaced)] { server->stop(); });
  return port;
}

void Web_server::close_network() {
  std::unique_ptr<Connection_server> closing;
  {
    Mutex_lock lock(network_mutex_);
    closing = std::move(network_);
    network_address_.clear();
    network_port_ = 0;
  }
  if (!closing) return;
  if (!answering_network) return closing->stop();
  if (network_closing_.joinable()) network_closing_.join();
  network_closing_ = std::thread([server = std::move(closing)] { server->stop(); });
}

// Ranges are ignored (every answer is whole, as HTTP allows): the page never asks for one, and
// applied to a refusal they would cut its JSON body short.
static void ignore_ranges(httplib::Request& request) { request.ranges.clear(); }

void Web_server::answer(Exchange_stream& stream, bool& close) {
  router_.process_request(stream, false, close, ignore_ranges);
}

bool Web_server::holds(std::string_view head) {
  const std::string start = "POST " + std::string(held_call_path);
  const std::string_view line = head.substr(0, head.find('\r'));
  return line.starts_with(start + " ") || line.starts_with(start + "?");
}

bool Web_server::refuses_head(std::string_view head, const Connection_ends& ends) {
  Exchange_stream stream(head, ends, [](const char*, std::size_t size) { return static_cast<ssize_t>(size); });
  bool close = false;
  head_router_.process_request(stream, false, close, nullptr);
  return stream.answered_status() != 200;
}

std::optional<Web_server::Refusal> Web_server::refusal_before_body(const httplib::Request& request) const {
  // Requests whose meaning depends on which of two readings a server picks are never served.
  if (request.get_header_value_count("Host") > 1) return Refusal{400, "a request has one Host header"};
  const std::string length = request.get_header_value("Content-Length");
  for (std::size_t i = 1; i < request.get_header_value_count("Content-Length"); ++i)
    if (request.get_header_value("Content-Length", i) != length)
      return Refusal{400, "the Content-Length headers differ"};
  if (!request.target.starts_with('/')) return Refusal{400, "the request target must be a path"};
  if (request.has_header("Transfer-Encoding")) {
    if (request.has_header("Content-Length"))
      return Refusal{400, "a request has a Content-Length or a Transfer-Encoding, not both"};
    if (strcasecmp(request.get_header_value("Transfer-Encoding").c_str(), "chunked") != 0)
      return Refusal{501, "only the chunked transfer coding is understood"};
  }

  // Every request, the page's files included: a page on another site must not reach the game
  // through the player's browser, not even by rebinding a name to 127.0.0.1.
  if (!is_trusted_request(request)) return Refusal{403, "requests must come from this game's own page"};

  if (request.method == "GET" || request.method == "HEAD") {
    if (has_body(request)) return Refusal{400, "a page request has no body"};
    return std::nullopt;
  }
  if (request.method != "POST") return Refusal{405, "only GET and POST are served"};
  const bool seat = request.path.starts_with("/seat/");
  if (!seat && !request.path.starts_with("/call/")) return Refusal{404, no_call_at(request.path)};
  // The seat token is checked by the lobby, for each call against the seat it names.
  if (!seat) {
    if (is_network_request(request)) return Refusal{403, "the host's own calls are served on 127.0.0.1 only"};
    if (!same_secret(request.get_header_value("X-Kavro-Token"), token_))
      return Refusal{403, "missing or wrong X-Kavro-Token"};
  }
  const std::string encoding = request.get_header_value("Content-Encoding");
  if (!encoding.empty() && strcasecmp(encoding.c_str(), "identity") != 0)
    return Refusal{415, "bodies must not be compressed"};
  if (!request.has_header("Content-Length") && !request.has_header("Transfer-Encoding"))
    return Refusal{411, "a call needs a Content-Length"};
  if (request.has_header("Content-Length") &&
      request.get_header_value<std::uint64_t>("Content-Length") > http_limits::max_body_bytes)
    return Refusal{413, "the request is over 1 MiB"};
  return std::nullopt;
}

bool Web_server::is_network_request(const httplib::Request& request) const {
  return request.local_port != port_ || request.local_addr != "127.0.0.1";
}

bool Web_server::is_trusted_request(const httplib::Request& request) const {
  if (is_network_request(request)) {
    Mutex_lock lock(network_mutex_);
    if (!network_ || request.local_addr != network_address_ || request.local_port != network_port_) return false;
    const std::string served = network_address_ + ":" + std::to_string(network_port_);
    if (request.get_header_value("Host") != served) return false;
    return !request.has_header("Origin") || request.get_header_value("Origin") == "http://" + served;
  }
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

void Web_server::serve_call(const httplib::Request& request, httplib::Response& response,
                            const httplib::ContentReader& read_body, bool seat) const {
  // A chunked body has no length to refuse it by beforehand, so the limit holds while it is read.
  std::string body;
  bool too_large = false;
  const bool read = read_body([&](const char* bytes, std::size_t size) {
    too_large = body.size() + size > http_limits::max_body_bytes;
    if (!too_large) body.append(bytes, size);
    return !too_large;
  });
  if (too_large) return answer_error(response, 413, "the request is over 1 MiB");
  if (!read) return answer_error(response, 400, "the request is malformed");
  const std::string method = request.matches[1].str();
  Call_result answer;
  if (seat) {
    if (lobby_ == nullptr) return answer_error(response, 404, no_call_at(request.path));
    // Spelt another way, the path would reach an answering thread.
    if (request.path == held_call_path && !Connection_server::answering_held())
      return answer_error(response, 400, "ask for events at " + std::string(held_call_path));
    answer = lobby_->seat_call(request.get_header_value("X-Kavro-Seat"), method, body, request.remote_addr);
  } else if (lobby_ != nullptr && Lobby::is_host_call(method)) {
    answer = lobby_->host_call(method, body);
  } else {
    answer = application_.methods.call(method, body);
  }
  if (!answer) return answer_error(response, http_status(answer.error().kind), answer.error().text);
  response.set_content("{\"result\":" + *answer + "}", json_type);
}

}  // namespace kavro
