// The compact binary form of the records, driven by the same field lists as their JSON form.
//
// Every value is written in field-list order with no names: whole numbers and double-precision
// numbers as 8 little-endian bytes, single precision as 4, a flag as 1 byte, text as its length
// (8 bytes) and its bytes, a List as a "was ever given storage" byte, its length and its
// elements, an optional as a "present" byte and its value. A record is its fields one after
// another, then the internal members its internal_fields() lists (figures of a month that never
// travel as JSON but that later months or messages read), so adding a field to either list changes
// the form (and needs a new format version), and nothing else has to be written for it.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>

#include "simulation/base/field.h"
#include "simulation/records/list.h"

namespace kavro::binary {

// A record with internal members that a save must keep as well.
template <class T>
concept Record_with_internal_fields = requires { T::internal_fields(); };

static_assert(std::endian::native == std::endian::little, "the binary form is written in the machine's byte order");

// Appends values in the binary form.
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  template <class T>
    requires std::is_arithmetic_v<T>
  void raw(T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out_.append(bytes, sizeof(T));
  }
  void bytes(std::span<const char> data) { out_.append(data.data(), data.size()); }

  void put(bool value) { raw<std::uint8_t>(value ? 1 : 0); }
  void put(std::int64_t value) { raw(value); }
  void put(float value) { raw(value); }
  void put(double value) { raw(value); }
  void put(const std::string& text) {
    raw<std::uint64_t>(text.size());
    out_ += text;
  }
  template <class T>
  void put(const List<T>& list) {
    put(!list.is_null());
    raw<std::uint64_t>(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) put(static_cast<const T&>(list[i]));
  }
  template <class T>
  void put(const std::optional<T>& value) {
    put(value.has_value());
    if (value) put(*value);
  }
  template <Record_with_fields T>
  void put(const T& record) {
    std::apply([&](const auto&... field) { (put(record.*(field.member)), ...); }, T::fields());
    if constexpr (Record_with_internal_fields<T>) {
      std::apply([&](const auto&... field) { (put(record.*(field.member)), ...); }, T::internal_fields());
    }
  }

 private:
  std::string& out_;
};

// Reads values of the binary form. A read past the end or a value that cannot be (a flag other
// than 0 or 1, a length beyond the bytes left) makes the reader fail; it then reads nothing more.
class Reader {
 public:
  explicit Reader(std::span<const char> data) : data_(data) {}

  bool ok() const { return ok_; }
  bool at_end() const { return position_ == data_.size(); }
  std::size_t left() const { return data_.size() - position_; }
  void fail() { ok_ = false; }

  template <class T>
    requires std::is_arithmetic_v<T>
  T raw() {
    T value{};
    if (!ok_ || left() < sizeof(T)) {
      ok_ = false;
      return value;
    }
    std::memcpy(&value, data_.data() + position_, sizeof(T));
    position_ += sizeof(T);
    return value;
  }
  // The next `count` bytes, or an empty span (and failure) when fewer are left.
  std::span<const char> bytes(std::size_t count) {
    if (!ok_ || left() < count) {
      ok_ = false;
      return {};
    }
    const std::span<const char> taken = data_.subspan(position_, count);
    position_ += count;
    return taken;
  }

  void get(bool& value) {
    const auto byte = raw<std::uint8_t>();
    if (byte > 1) ok_ = false;
    value = byte == 1;
  }
  void get(std::int64_t& value) { value = raw<std::int64_t>(); }
  void get(float& value) { value = raw<float>(); }
  void get(double& value) { value = raw<double>(); }
  void get(std::string& text) {
    const std::span<const char> taken = bytes(length());
    text.assign(taken.data(), taken.size());
  }
  template <class T>
  void get(List<T>& list) {
    bool given = false;
    get(given);
    const std::size_t count = length();
    if (!ok_) return;
    list = given ? List<T>::empty_list() : List<T>();
    list.reserve(count);
    if (!given) list.reset();
    for (std::size_t i = 0; i < count && ok_; ++i) {
      T item{};
      get(item);
      list.push_back(std::move(item));
    }
  }
  template <class T>
  void get(std::optional<T>& value) {
    bool present = false;
    get(present);
    value.reset();
    if (!present || !ok_) return;
    T item{};
    get(item);
    value = std::move(item);
  }
  template <Record_with_fields T>
  void get(T& record) {
    std::apply([&](const auto&... field) { (get(record.*(field.member)), ...); }, T::fields());
    if constexpr (Record_with_internal_fields<T>) {
      std::apply([&](const auto&... field) { (get(record.*(field.member)), ...); }, T::internal_fields());
    }
  }

 private:
  // A length of text or list; more than the bytes left cannot be right (every element takes at
  // least one byte but for empty records, which no list holds), so it fails before allocating.
  std::size_t length() {
    const auto count = raw<std::uint64_t>();
    if (count > left()) ok_ = false;
    return ok_ ? static_cast<std::size_t>(count) : 0;
  }

  std::span<const char> data_;
  std::size_t position_ = 0;
  bool ok_ = true;
};

}  // namespace kavro::binary
