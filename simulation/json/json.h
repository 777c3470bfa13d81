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

#include "simulation/json/reader.h"
#include "simulation/json/value.h"
#include "simulation/json/writer.h"
#include "simulation/records/field.h"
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

inline bool read(const Value& value, bool& target) { return read_scalar(value, target); }
inline bool read(const Value& value, std::int64_t& target) { return read_scalar(value, target); }
inline bool read(const Value& value, float& target) { return read_scalar(value, target); }
inline bool read(const Value& value, double& target) { return read_scalar(value, target); }
inline bool read(const Value& value, std::string& target) { return read_scalar(value, target); }

template <class T>
bool read(const Value& value, List<T>& target);
template <class T>
bool read(const Value& value, std::optional<T>& target);

// Applies one object member to the record field its key names; unknown keys are ignored.
template <Record_with_fields T>
bool read_member(const std::string& key, const Value& value, T& record) {
  bool matched = false;
  bool ok = true;
  const auto try_field = [&](const auto& field, bool exact) {
    if (matched) return;
    if (exact ? field.name == key : same_key_ignoring_case(field.name, key)) {
      matched = true;
      ok = read(value, record.*(field.member));
    }
  };
  std::apply([&](const auto&... field) { (try_field(field, true), ...); }, T::fields());
  std::apply([&](const auto&... field) { (try_field(field, false), ...); }, T::fields());
  return ok;
}

template <Record_with_fields T>
bool read(const Value& value, T& record) {
  if (value.kind == Value::Kind::null) return true;
  if (value.kind != Value::Kind::object) return false;
  bool ok = true;
  for (const auto& [key, member] : value.members) ok = read_member(key, member, record) && ok;
  return ok;
}

template <class T>
bool read(const Value& value, List<T>& target) {
  if (value.kind == Value::Kind::null) {
    target.reset();
    return true;
  }
  if (value.kind != Value::Kind::array) return false;
  List<T> list = List<T>::empty_list();
  list.reserve(value.elements.size());
  bool ok = true;
  for (const Value& element : value.elements) {
    T item{};
    ok = read(element, item) && ok;
    list.push_back(std::move(item));
  }
  target = std::move(list);
  return ok;
}

template <class T>
bool read(const Value& value, std::optional<T>& target) {
  if (value.kind == Value::Kind::null) {
    target.reset();
    return true;
  }
  if (!target) {
    T fresh{};
    const bool ok = read(value, fresh);
    target = std::move(fresh);
    return ok;
  }
  return read(value, *target);
}

// Reads a JSON text into an existing value by the rules above. Text that is not well-formed
// JSON changes nothing; either failure returns false.
template <class T>
bool read_text(std::string_view text, T& target) {
  const auto parsed = parse(text);
  if (!parsed) return false;
  return read(*parsed, target);
}

}  // namespace kavro::json
