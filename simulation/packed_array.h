// Packed_array: a fixed-size array of plain values that is allocated without being zeroed.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>

namespace kavro {

// A fixed-size array of trivially copyable values. It is allocated without zeroing, so the
// workers that fill it touch its pages first (in parallel), and copying it is one memcpy.
// Assigning between arrays of the same size reuses the storage: restoring a snapshot writes
// into pages that are already mapped.
template <class T>
class Packed_array {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  Packed_array() = default;
  explicit Packed_array(std::size_t size) : data_(size ? std::make_unique_for_overwrite<T[]>(size) : nullptr), size_(size) {}

  Packed_array(const Packed_array& other) : Packed_array(other.size_) { copy_from(other); }
  Packed_array& operator=(const Packed_array& other) {
    if (this == &other) return *this;
    if (size_ != other.size_) *this = Packed_array(other.size_);
    copy_from(other);
    return *this;
  }
  Packed_array(Packed_array&&) noexcept = default;
  Packed_array& operator=(Packed_array&&) noexcept = default;

  std::size_t size() const { return size_; }
  std::size_t bytes() const { return size_ * sizeof(T); }
  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  std::span<T> span() { return {data_.get(), size_}; }
  std::span<const T> span() const { return {data_.get(), size_}; }

 private:
  void copy_from(const Packed_array& other) {
    if (size_ != 0) std::memcpy(data_.get(), other.data_.get(), bytes());
  }

  std::unique_ptr<T[]> data_;
  std::size_t size_ = 0;
};

}  // namespace kavro
