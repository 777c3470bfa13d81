// Method_table: dispatching a call by name with its JSON arguments.
#include "service/app/method_table.h"

#include <new>

namespace kavro {

Call_result Method_table::call(std::string_view name, std::string_view arguments_json) const {
  for (const auto& [method_name, handler] : methods_) {
    if (method_name != name) continue;
    // A call that runs out of memory says so, and the shells never see the exception; a month
    // puts the game back itself before it gets here.
    try {
      const auto arguments = json::parse(arguments_json);
      if (!arguments) {
        // The parser's own message speaks of its internals (byte offsets, token names); the page
        // gets a short text of ours.
        return std::unexpected(
            Call_error{Call_error_kind::bad_arguments, "the arguments of " + method_name + " are not valid JSON"});
      }
      return handler(*arguments);
    } catch (const std::bad_alloc&) {
      return std::unexpected(Call_error{Call_error_kind::failed, out_of_memory});
    }
  }
  return std::unexpected(Call_error{Call_error_kind::unknown_method, "unknown method " + std::string(name)});
}

std::vector<std::string> Method_table::names() const {
  std::vector<std::string> names;
  names.reserve(methods_.size());
  for (const auto& entry : methods_) names.push_back(entry.first);
  return names;
}

}  // namespace kavro
