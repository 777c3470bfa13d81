// The JSON form of every record, driven by the records' field lists.
//
// Writing: keys are the field names in order; internal fields are not in the lists and never
// travel; a List that was never given storage is null; an absent optional is null.
// Reading: exact key match first, else one that differs only in letter case; unknown keys are
// ignored; absent keys keep the old value; a value of the wrong kind is skipped while the other
// keys are applied, and the read reports false; text that is not JSON changes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "simulation/base/field.h"
#include "simulation/base/status.h"
#include "simulation/json/reader.h"
#include "simulation/json/value.h"
#include "simulation/json/writer.h"
#include "simulation/records/list.h"

namespace kavro::json {

// ---- writing ----

inline void append(std::string& out, bool value) { out += value ? "true" : "false"; }
inline void append(std::string& out, std::int64_t value) { append_integer(out, value); }
inline void append(std::string& out, float value) { append_number(out, value); }
inline void append(std::string& out, double value) { append_number(out, value); }
inline void append(std::string& out, const std::string& value) { append_string(out, value); }

template <class T>
void append(std::string& out, const List<T>& list);
template <class T>
void append(std::string& out, const std::optional<T>& value);

template <Record_with_fields T>
void append(std::string& out, const T& record) {
  out += '{';
  bool first = true;
  std::apply(
      [&](const auto&... field) {
        ((out += first ? "" : ",", first = false, append_string(out, field.name), out += ':',
          append(out, record.*(field.member))),
         ...);
      },
      T::fields());
  out += '}';
}

template <class T>
void append(std::string& out, const List<T>& list) {
  if (list.is_null()) {
    out += "null";
    return;
  }
  out += '[';
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out += ',';
    append(out, list[i]);
  }
  out += ']';
}

template <class T>
void append(std::string& out, const std::optional<T>& value) {
  if (value) {
    append(out, *value);
  } else {
    out += "null";
  }
}

// The JSON text of a record, list or value.
template <class T>
std::string write(const T& value) {
  std::string out;
  append(out, value);
  return out;
}

// ---- reading ----

// Where reading a value from outside the program went wrong: the place of the first member that
// did not fit ("Machines[0].Value", empty for the value itself) and how. A read given a Fault also
// refuses null for a number, flag or text inside a record, which a plain read takes as "keep".
struct Fault {
  bool found = false;
  std::string path;     ///< the member's place, field names joined by '.', list indexes as [i]
  std::string problem;  ///< "is null" or "has a value of the wrong kind"
};

namespace detail {

// Notes that the member `step` ("Price", "[3]") failed to read: the place of a fault found inside
// it grows by the step, or the member itself becomes the fault. `had` says whether a fault had
// been found before the member was read; a later fault never replaces the first.
inline void note_failed_member(Fault* fault, bool had, const std::string& step) {
  if (fault == nullptr || had) return;
  if (!fault->found) {
    *fault = {true, step, "has a value of the wrong kind"};
  } else if (!fault->path.empty()) {
    fault->path = step + (fault->path.front() == '[' ? "" : ".") + fault->path;
  } else {
    fault->path = step;
  }
}

template <class T>
constexpr bool is_scalar = std::is_same_v<T, bool> || std::is_same_v<T, std::int64_t> || std::is_same_v<T, float> ||
                           std::is_same_v<T, double> || std::is_same_v<T, std::string>;

// A null where a number, flag or text belongs, refused when reading with a Fault.
template <class T>
bool refuses_null(const Value& value, Fault* fault) {
  return fault != nullptr && is_scalar<T> && value.kind == Value::Kind::null;
}

}  // namespace detail

inline bool read(const Value& value, bool& target, Fault* = nullptr) { return read_scalar(value, target); }
inline bool read(const Value& value, std::int64_t& target, Fault* = nullptr) { return read_scalar(value, target); }
inline bool read(const Value& value, float& target, Fault* = nullptr) { return read_scalar(value, target); }
inline bool read(const Value& value, double& target, Fault* = nullptr) { return read_scalar(value, target); }
inline bool read(const Value& value, std::string& target, Fault* = nullptr) { return read_scalar(value, target); }

template <class T>
bool read(const Value& value, List<T>& target, Fault* fault = nullptr);
template <class T>
bool read(const Value& value, std::optional<T>& target, Fault* fault = nullptr);

// Reads `value` into the member `target`, noting a fault under the member's name, which `step()`
// gives ("Price", "[3]") only when there is a fault to note.
template <class T, class Step>
bool read_into(const Value& value, T& target, Fault* fault, const Step& step) {
  const bool had = fault != nullptr && fault->found;
  if (detail::refuses_null<T>(value, fault)) {
    if (!had) *fault = {true, step(), "is null"};
    return false;
  }
  if (read(value, target, fault)) return true;
  if (fault != nullptr && !had) detail::note_failed_member(fault, had, step());
  return false;
}

// Applies one object member to the record field its key names; unknown keys are ignored.
template <Record_with_fields T>
bool read_member(const std::string& key, const Value& value, T& record, Fault* fault = nullptr) {
  bool matched = false;
  bool ok = true;
  const auto try_field = [&](const auto& field, bool exact) {
    if (matched) return;
    if (exact ? field.name == key : same_key_ignoring_case(field.name, key)) {
      matched = true;
      ok = read_into(value, record.*(field.member), fault, [&] { return std::string(field.name); });
    }
  };
  std::apply([&](const auto&... field) { (try_field(field, true), ...); }, T::fields());
  std::apply([&](const auto&... field) { (try_field(field, false), ...); }, T::fields());
  return ok;
}

template <Record_with_fields T>
bool read(const Value& value, T& record, Fault* fault = nullptr) {
  if (value.kind == Value::Kind::null) return true;
  if (value.kind != Value::Kind::object) return false;
  bool ok = true;
  for (const auto& [key, member] : value.members) ok = read_member(key, member, record, fault) && ok;
  return ok;
}

template <class T>
bool read(const Value& value, List<T>& target, Fault* fault) {
  if (value.kind == Value::Kind::null) {
    target.reset();
    return true;
  }
  if (value.kind != Value::Kind::array) return false;
  List<T> list = List<T>::empty_list();
  list.reserve(value.elements.size());
  bool ok = true;
  for (std::size_t i = 0; i < value.elements.size(); ++i) {
    T item{};
    // Built by appending: g++ 12 takes "[" + text for an overlapping copy and warns.
    ok = read_into(value.elements[i], item, fault,
                   [i] {
                     std::string step = "[";
                     step += std::to_string(i);
                     step += ']';
                     return step;
                   }) &&
         ok;
    list.push_back(std::move(item));
  }
  target = std::move(list);
  return ok;
}

template <class T>
bool read(const Value& value, std::optional<T>& target, Fault* fault) {
  if (value.kind == Value::Kind::null) {
    target.reset();
    return true;
  }
  if (!target) {
    T fresh{};
    const bool ok = read(value, fresh, fault);
    target = std::move(fresh);
    return ok;
  }
  return read(value, *target, fault);
}

// Reads a JSON text into an existing value by the rules above. Text that is not well-formed
// JSON changes nothing; either failure returns false.
template <class T>
bool read_text(std::string_view text, T& target) {
  const auto parsed = parse(text);
  if (!parsed) return false;
  return read(*parsed, target);
}

// Reads a value that came from outside the program (a call's argument, a settings file) by the
// rules above, but refusing a null number, flag or text inside a record, and names the first
// fault: "Offer.Price is null", "Population_size has a value of the wrong kind", or "the value
// has the wrong kind" for the value as a whole.
template <class T>
[[nodiscard]] Status read_input(const Value& value, T& target) {
  Fault fault;
  if (read(value, target, &fault)) return {};
  if (!fault.found || fault.path.empty()) return error("the value has the wrong kind");
  return error(fault.path + " " + fault.problem);
}

// The same for a JSON text; text that is not JSON is refused with where it stops being JSON.
template <class T>
[[nodiscard]] Status read_input_text(std::string_view text, T& target) {
  const auto parsed = parse(text);
  if (!parsed) return error(parsed.error());
  return read_input(*parsed, target);
}

}  // namespace kavro::json
