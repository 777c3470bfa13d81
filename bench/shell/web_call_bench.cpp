// Round trip of a trivial call through kavro-web's server (HTTP on 127.0.0.1, kept-alive connection),
// next to the same call straight through the method table.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include "service/app/app.h"
#include "service/app/method_table.h"
#include "shell/application.h"
#include "shell/web/web_server.h"

namespace {

// Members are built top to bottom and destroyed in reverse, so the order matters: each one is made
// from those above it, and the server goes first at the end.
struct Served_game {
  kavro::App app{"/nonexistent/simulation/"};
  kavro::Method_table methods{app};
  kavro::Application application = kavro::kavro_application(app, methods);
  kavro::Web_server server{application, "bench"};
  // Starts the server during construction; the argument 0 asks for any free port, and the client
  // connects to the one returned.
  int port = server.start(0).value();
};

void call_over_http(benchmark::State& state, const char* method, const char* arguments) {
  Served_game game;
  httplib::Client client("127.0.0.1", game.port);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);  // as browsers do
  // Must match the token given to the server in Served_game.
  const httplib::Headers headers{{"X-Kavro-Token", "bench"}};
  const std::string path = std::string("/call/") + method;
  for (auto _ : state) {
    const auto answer = client.Post(path.c_str(), headers, arguments, "application/json");
    if (!answer || answer->status != 200) state.SkipWithError("call failed");
    benchmark::DoNotOptimize(answer->body);
  }
}
// Wall time is measured because the server answers on another thread, whose work the calling
// thread's CPU time would leave out.
BENCHMARK_CAPTURE(call_over_http, Get_simulation_step, "Get_simulation_step", "[]")->UseRealTime();
BENCHMARK_CAPTURE(call_over_http, Greet, "Greet", "[\"Ada\"]")->UseRealTime();

// Same method and arguments as the Get_simulation_step capture, so the difference between the two
// is the cost of HTTP.
void call_through_method_table(benchmark::State& state) {
  kavro::App app{"/nonexistent/simulation/"};
  const kavro::Method_table methods{app};
  for (auto _ : state) benchmark::DoNotOptimize(methods.call("Get_simulation_step", "[]"));
}
BENCHMARK(call_through_method_table);

}  // namespace

BENCHMARK_MAIN();
