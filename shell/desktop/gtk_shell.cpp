// The Linux window shell: a GTK 3 window with a WebKitGTK 4.1 web view showing the embedded page.
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "service/app/app.h"
#include "service/app/method_table.h"
#include "shell/desktop/desktop_host.h"
#include "shell/desktop/test_hook.h"
#include "shell/desktop/window_script.h"
#include "shell/page_files.h"
#include "shell/shell.h"
#include "shell/worker_pool.h"
#include "simulation/json/writer.h"

namespace kavro {
namespace {

constexpr const char* page_scheme = "app";
constexpr const char* page_address = "app://kavro/";
// The pages that get the game's calls: its own. A hosted game's page, which the window shows to
// join it, is served by the host and calls the host over HTTP, as in any browser.
constexpr const char* own_pages = "app://kavro/*";
constexpr const char* message_handler = "kavro";
// The window's own call, answered by the shell rather than App.
constexpr std::string_view host_page_call = "Host_page";
// Threads answering the page's calls; App serves one call at a time, so a second one only lets a
// quick call queue behind a long month instead of behind the thread.
constexpr std::size_t calling_threads = 2;

// The shell's state, shared by its callbacks; also the context handed to App's start-up hook.
// Touched on the main thread only, apart from `calls`, which is safe for any thread.
struct Desktop_shell {
  const Application& application;
  Worker_pool& calls;
  std::thread::id main_thread;  ///< the thread running the GTK main loop
  GtkWidget* window = nullptr;  ///< null once the window is gone
  WebKitWebView* view = nullptr;
  std::unique_ptr<Desktop_host> host;  ///< made when the player first hosts a game
};

// One call from the page on its way to App and back.
struct Page_call {
  Desktop_shell& shell;
  WebKitScriptMessageReply* reply;  // kept with webkit_script_message_reply_ref
  JSCContext* context;              // the page's script context, to make the answer in
  std::string method;
  std::string arguments;  // JSON array
  Call_result answer;
};

void respond(WebKitURISchemeRequest* request, int status, const char* content_type, std::string_view bytes) {
  GInputStream* stream = g_memory_input_stream_new_from_data(bytes.data(), static_cast<gssize>(bytes.size()), nullptr);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(bytes.size()));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), nullptr);
  webkit_uri_scheme_response_set_content_type(response, content_type);
  // fetch() only sees the type through the header.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", content_type);
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

void serve_page_file(WebKitURISchemeRequest* request, gpointer data) {
  const auto& shell = *static_cast<Desktop_shell*>(data);
  const Embedded_file* file = find_page_file(shell.application.page, webkit_uri_scheme_request_get_path(request));
  if (file == nullptr) return respond(request, 404, "text/plain; charset=utf-8", "not found");
  const std::string content_type = content_type_header(*file);
  respond(request, 200, content_type.c_str(), file->bytes);
}

// Runs on the main loop only: WebKit may not be touched from any other thread. Once the window is
// gone the answer is dropped; there is no page left to take it.
gboolean deliver_answer(gpointer data) {
  const std::unique_ptr<Page_call> call(static_cast<Page_call*>(data));
  g_assert(std::this_thread::get_id() == call->shell.main_thread);
  if (call->shell.window == nullptr) {
    // nothing to answer
  } else if (call->answer) {
    JSCValue* value = jsc_value_new_string(call->context, call->answer->c_str());
    webkit_script_message_reply_return_value(call->reply, value);
    g_object_unref(value);
  } else {
    webkit_script_message_reply_return_error_message(call->reply, call->answer.error().text.c_str());
  }
  webkit_script_message_reply_unref(call->reply);
  g_object_unref(call->context);
  return G_SOURCE_REMOVE;
}

// Reads {method, args} from the page's message; empty method when the message has another shape.
std::pair<std::string, std::string> read_message(JSCValue* message) {
  if (!jsc_value_is_object(message)) return {};
  JSCValue* method = jsc_value_object_get_property(message, "method");
  JSCValue* arguments = jsc_value_object_get_property(message, "args");
  std::pair<std::string, std::string> call;
  char* arguments_json = jsc_value_is_array(arguments) ? jsc_value_to_json(arguments, 0) : nullptr;
  if (jsc_value_is_string(method) && arguments_json != nullptr) {
    char* name = jsc_value_to_string(method);
    call = {name, arguments_json};
    g_free(name);
  }
  g_free(arguments_json);
  g_object_unref(arguments);
  g_object_unref(method);
  return call;
}

// The window's own call beside App's: the page to host a game from (desktop_host.h), as the JSON
// of its address.
gboolean answer_host_page(Desktop_shell& shell, JSCValue* message, WebKitScriptMessageReply* reply) {
  if (!shell.host) shell.host = std::make_unique<Desktop_host>(shell.application);
  const auto page = shell.host->host_page();
  if (!page) {
    webkit_script_message_reply_return_error_message(reply, page.error().c_str());
    return TRUE;
  }
  std::string answer;
  json::append_string(answer, *page);
  JSCValue* value = jsc_value_new_string(jsc_value_get_context(message), answer.c_str());
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
  return TRUE;
}

// A call from the page: App runs it on one of the shell's calling threads and the answer is queued
// to the main loop, so the window stays responsive while a month is simulated.
gboolean receive_call(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  auto& shell = *static_cast<Desktop_shell*>(data);
  const char* showing = webkit_web_view_get_uri(shell.view);
  if (showing == nullptr || !std::string_view(showing).starts_with(page_address)) {
    webkit_script_message_reply_return_error_message(reply, "the game's calls are open to its own page only");
    return TRUE;
  }
  auto [method, arguments] = read_message(message);
  if (method.empty()) {
    webkit_script_message_reply_return_error_message(reply, "a call needs a method name and an array of arguments");
    return TRUE;
  }
  if (method == host_page_call) return answer_host_page(shell, message, reply);
  auto call = std::make_unique<Page_call>(Page_call{
      .shell = shell,
      .reply = webkit_script_message_reply_ref(reply),
      .context = JSC_CONTEXT(g_object_ref(jsc_value_get_context(message))),
      .method = std::move(method),
      .arguments = std::move(arguments),
      .answer = std::string(),
  });
  // deliver_answer frees the call on the main loop; g_idle_add_full queues it there from any thread,
  // never running it on the calling one.
  Page_call* sent = call.release();
  const bool queued = shell.calls.post([sent] {
    sent->answer = sent->shell.application.methods.call(sent->method, sent->arguments);
    g_idle_add_full(G_PRIORITY_DEFAULT, deliver_answer, sent, nullptr);
  });
  if (!queued) deliver_answer(sent);  // the window is closing: dropped
  return TRUE;
}

gboolean close_window(gpointer data) {
  auto& shell = *static_cast<Desktop_shell*>(data);
  if (shell.window != nullptr) gtk_widget_destroy(shell.window);
  return G_SOURCE_CONTINUE;
}

void window_closed(GtkWidget*, gpointer data) {
  static_cast<Desktop_shell*>(data)->window = nullptr;
  gtk_main_quit();
}

WebKitWebView* make_web_view(Desktop_shell& shell) {
  WebKitWebContext* context = webkit_web_context_new();
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  webkit_web_context_register_uri_scheme(context, page_scheme, serve_page_file, &shell, nullptr);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  std::vector<std::string> names = shell.application.methods.names();
  names.emplace_back(host_page_call);
  const std::string script = window_main_script(names, shell.application.enumerations, message_handler);
  const char* const allowed[] = {own_pages, nullptr};
  WebKitUserScript* user_script = webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowed, nullptr);
  webkit_user_content_manager_add_script(content, user_script);
  webkit_user_script_unref(user_script);
  g_signal_connect(content, (std::string("script-message-with-reply-received::") + message_handler).c_str(),
                   G_CALLBACK(receive_call), &shell);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, message_handler, nullptr);

  auto* view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
  g_object_unref(content);
  g_object_unref(context);

  const Rgba& colour = shell.application.window.background;
  const GdkRGBA background{colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0, colour.alpha / 255.0};
  webkit_web_view_set_background_color(view, &background);
  return view;
}

GtkWidget* make_window(const Window_settings& settings) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), settings.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), settings.width, settings.height);
  GdkGeometry limits{};
  limits.min_width = settings.min_width;
  limits.min_height = settings.min_height;
  gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &limits, GDK_HINT_MIN_SIZE);
  return window;
}

}  // namespace

Status run_window_shell(const Application& application) {
  if (!gtk_init_check(nullptr, nullptr)) return error("cannot open a window: no display available");

  Worker_pool calls(calling_threads);
  Desktop_shell shell{.application = application, .calls = calls, .main_thread = std::this_thread::get_id()};
  application.app.startup(&shell);
  shell.window = make_window(application.window);
  g_signal_connect(shell.window, "destroy", G_CALLBACK(window_closed), &shell);
  shell.view = make_web_view(shell);
  gtk_container_add(GTK_CONTAINER(shell.window), GTK_WIDGET(shell.view));
  install_test_hook(shell.view);
  webkit_web_view_load_uri(shell.view, page_address);
  gtk_widget_show_all(shell.window);

  const guint interrupt = g_unix_signal_add(SIGINT, close_window, &shell);
  const guint terminate = g_unix_signal_add(SIGTERM, close_window, &shell);
  gtk_main();
  g_source_remove(interrupt);
  g_source_remove(terminate);

  // Calls still running use App and the method table; let them finish before those go away, then
  // drop their answers here on the main thread, the window being gone.
  calls.shutdown();
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  return {};
}

}  // namespace kavro
