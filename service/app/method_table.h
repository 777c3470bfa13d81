// Method_table: the one way into App for every shell and the service tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "simulation/base/status.h"
#include "simulation/json/json.h"

namespace kavro {

class App;

// Why a call did not give a result.
enum class Call_error_kind {
  unknown_method,  ///< no published method has that name
  bad_arguments,   ///< the arguments are not a JSON array of the right number and kinds
  failed,          ///< the method ran and returned its error text
};

// A failed call: its kind and the text the page receives.
struct Call_error {
  Call_error_kind kind;
  std::string text;
};

// The JSON text of a method's result ("null" for none), or why there is none.
using Call_result = std::expected<std::string, Call_error>;

// The published methods of App by name: decodes the JSON array of arguments by the method's
// parameter types, calls it, and encodes its result as JSON or passes on its error text.
class Method_table {
 public:
  // Publishes every method of `app`, in the order of App's definition.
  explicit Method_table(App& app);

  // Calls the method `name` with `arguments_json`, a JSON array of its arguments in order.
  [[nodiscard]] Call_result call(std::string_view name, std::string_view arguments_json) const;

  // The published names, in the order of App's definition.
  std::vector<std::string> names() const;

 private:
  using Handler = std::function<Call_result(const json::Value& arguments)>;

  template <class Result, class... Parameters>
  void add(std::string name, Result (App::*method)(Parameters...));

  App& app_;
  std::vector<std::pair<std::string, Handler>> methods_;
};

namespace method_table_detail {

template <class T>
struct Is_expected : std::false_type {};
template <class T>
struct Is_expected<std::expected<T, std::string>> : std::true_type {};

// Encodes a method's return value as the call's result.
template <class Result>
[[nodiscard]] Call_result encode(Result&& result) {
  using R = std::remove_cvref_t<Result>;
  if constexpr (Is_expected<R>::value) {
    if (!result) return std::unexpected(Call_error{Call_error_kind::failed, result.error()});
    if constexpr (std::is_void_v<typename R::value_type>) {
      return std::string("null");
    } else {
      return json::write(*result);
    }
  } else {
    return json::write(result);
  }
}

}  // namespace method_table_detail

template <class Result, class... Parameters>
void Method_table::add(std::string name, Result (App::*method)(Parameters...)) {
  Handler handler = [this, method, name](const json::Value& arguments) -> Call_result {
    constexpr std::size_t expected_count = sizeof...(Parameters);
    if (arguments.kind != json::Value::Kind::array || arguments.elements.size() != expected_count) {
      return std::unexpected(
          Call_error{Call_error_kind::bad_arguments, name + " takes " + std::to_string(expected_count) + " argument" +
                                                         (expected_count == 1 ? "" : "s") + " in a JSON array"});
    }
    // null is never an argument: read as 0, false or "" it would quietly address company 0 when
    // the page lost track of a value.
    for (std::size_t i = 0; i < expected_count; ++i) {
      if (arguments.elements[i].kind == json::Value::Kind::null) {
        return std::unexpected(Call_error{Call_error_kind::bad_arguments,
                                          "argument " + std::to_string(i + 1) + " of " + name + " is null"});
      }
    }
    // A record's member that is null or of the wrong kind is named, as a null argument is.
    std::tuple<std::remove_cvref_t<Parameters>...> values{};
    std::size_t bad = 0;
    Status read;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      ((bad == 0 && !(read = json::read_input(arguments.elements[I], std::get<I>(values))) ? bad = I + 1 : 0), ...);
    }(std::index_sequence_for<Parameters...>{});
    if (bad != 0) {
      const std::string argument = "argument " + std::to_string(bad) + " of " + name;
      return std::unexpected(Call_error{Call_error_kind::bad_arguments, read.error() == "the value has the wrong kind"
                                                                            ? argument + " has the wrong kind"
                                                                            : argument + ": " + read.error()});
    }
    if constexpr (std::is_void_v<Result>) {
      std::apply([&](auto&... v) { (app_.*method)(std::move(v)...); }, values);
      return std::string("null");
    } else {
      return method_table_detail::encode(
          std::apply([&](auto&... v) { return (app_.*method)(std::move(v)...); }, values));
    }
  };
  methods_.emplace_back(std::move(name), std::move(handler));
}

}  // namespace kavro
