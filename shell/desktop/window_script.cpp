// Generates the desktop window's document-start script.
#include "shell/desktop/window_script.h"

#include "simulation/json/writer.h"

namespace kavro {
namespace {

// Builds the script as one string, wrapped in a function that runs at once so its helpers stay out
// of the page's globals. Names pass through the JSON string writer, which supplies quotes and
// escapes, before they are spliced in as JavaScript literals. The stubs come first, then one
// statement per enumeration, and last the publishing on window.
std::string quoted(std::string_view text) {
  std::string out;
  json::append_string(out, text);
  return out;
}

}  // namespace

std::string window_main_script(std::span<const std::string> method_names, std::span<const Enumeration> enumerations,
                               std::string_view handler) {
  std::string names;
  for (const std::string& name : method_names) {
    // The separator precedes every name but the first: A and B give "A", "B".
    if (!names.empty()) names += ", ";
    names += quoted(name);
  }

  std::string script =
      "(() => {\n"
      "  const handler = window.webkit.messageHandlers[" +
      quoted(handler) +
      "];\n"
      "  let leaving = false;\n"
      "  window.addEventListener('pagehide', () => { leaving = true; });\n"
      "  window.addEventListener('beforeunload', () => { leaving = true; });\n"
      "  window.addEventListener('pageshow', () => { leaving = false; });\n"
      "  const call = (method, args) => leaving\n"
      "    ? Promise.reject(new Error('the page is closing'))\n"
      "    : handler.postMessage({ method, args });\n"
      "  const App = {};\n"
      "  for (const method of [" +
      names +
      "]) App[method] = (...args) => call(method, args);\n"
      "  const main = { App: Object.freeze(App) };\n";
  for (const Enumeration& enumeration : enumerations) {
    std::string members;
    for (const Enumeration_value& value : enumeration.values) {
      if (!members.empty()) members += ", ";
      members += quoted(value.TSName) + ": " + std::to_string(value.Value);
    }
    script += "  main[" + quoted(enumeration.name) + "] = Object.freeze({ " + members + " });\n";
  }
  // Freezing main must come after the enumeration lines, because a frozen object takes no new
  // properties.
  return script + "  window.main = Object.freeze(main);\n})();\n";
}

}  // namespace kavro
