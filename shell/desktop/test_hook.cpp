// The smoke tests' hook: runs a script given in the environment in the loaded page and prints its result.
#include "shell/desktop/test_hook.h"

#include <cstdio>
#include <cstdlib>

namespace kavro {
namespace {

// Runs a script from the environment in the web view and reports the outcome. Installation
// connects a load handler only when the variable is set; the handler starts the script
// asynchronously, and a completion callback later prints its result or error.
constexpr const char* variable = "KAVRO_TEST_SCRIPT";

void print_result(GObject* view, GAsyncResult* result, gpointer) {
  GError* failure = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &failure);
  if (value == nullptr) {
    std::printf("%s error: %s\n", variable, failure->message);
    g_error_free(failure);
  } else {
    char* json = jsc_value_to_json(value, 0);
    std::printf("%s result: %s\n", variable, json != nullptr ? json : "undefined");
    g_free(json);
    g_object_unref(value);
  }
  // Output to a pipe is block-buffered, so without the flush a waiting reader might not see the
  // line yet.
  std::fflush(stdout);
}

void run_when_loaded(WebKitWebView* view, WebKitLoadEvent event, gpointer script) {
  // Every finished load, a reload included, runs the script again.
  if (event != WEBKIT_LOAD_FINISHED) return;
  webkit_web_view_call_async_javascript_function(view, static_cast<const char*>(script), -1, nullptr, nullptr, nullptr,
                                                 nullptr, print_result, nullptr);
}

}  // namespace

void install_test_hook(WebKitWebView* view) {
  const char* script = std::getenv(variable);
  if (script == nullptr) return;
  webkit_settings_set_enable_write_console_messages_to_stdout(webkit_web_view_get_settings(view), TRUE);
  // The signal carries getenv's own pointer, not a copy, so the variable must stay unchanged while
  // the view can load pages.
  g_signal_connect(view, "load-changed", G_CALLBACK(run_when_loaded), const_cast<char*>(script));
}

}  // namespace kavro
