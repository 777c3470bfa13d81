// Packed_array: a fixed-size array of plain values, allocated uninitialised and on huge pages.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>

#include "platform/platform.h"

namespace kavro {

// Uninitialised memory for Packed_array. Large blocks come straight from the kernel, aligned to
// and advised for 2 MB pages: the population fills tens of megabytes at once, and faulting them
// in 4 KB at a time costs more than drawing the customers (most of all in a virtual machine).
class Raw_block {
 public:
  Raw_block() = default;
  // `bytes` of uninitialised memory.
  explicit Raw_block(std::size_t bytes);
  Raw_block(const Raw_block&) = delete;
  Raw_block& operator=(const Raw_block&) = delete;
  Raw_block(Raw_block&& other) noexcept { swap(other); }
  Raw_block& operator=(Raw_block&& other) noexcept {
    Raw_block(std::move(other)).swap(*this);
    return *this;
  }
  ~Raw_block();

  void* data() const { return data_; }

 private:
  void swap(Raw_block& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(pages_, other.pages_);
  }

  void* data_ = nullptr;
  platform::Page_block pages_;  ///< the system's pages holding data_; no mapping for the heap
};

// Copies `bytes` from `from` to `to`; a large block is split between `workers` (0: worker_count()),
// which then share its memory bandwidth and the faults of pages not yet mapped.
void copy_in_parallel(void* to, const void* from, std::size_t bytes, unsigned workers = 0);
// Writes zeros over `bytes` at `to`, split like copy_in_parallel.
void zero_in_parallel(void* to, std::size_t bytes, unsigned workers = 0);

// A fixed-size array of trivially copyable values. No constructor runs on allocation, so the
// workers that fill it touch its pages first (in parallel), and copying it copies its bytes.
// Assigning between arrays of the same size reuses the storage: restoring a snapshot writes
// into pages that are already mapped.
template <class T>
class Packed_array {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  Packed_array() = default;
  explicit Packed_array(std::size_t size) : block_(size * sizeof(T)), size_(size) {}
  // All bits zero (the value 0 of every arithmetic member), and every page mapped now by all
  // processors at once: for an array that a month will write all over, which would otherwise
  // fault its fresh pages in while it runs.
  static Packed_array mapped_zeroed(std::size_t size) {
    Packed_array array(size);
    zero_in_parallel(array.data(), array.bytes());
    return array;
  }

  Packed_array(const Packed_array& other) : Packed_array(other.size_) { copy_from(other); }
  Packed_array& operator=(const Packed_array& other) {
    if (this == &other) return *this;
    if (size_ != other.size_) *this = Packed_array(other.size_);
    copy_from(other);
    return *this;
  }
  Packed_array(Packed_array&& other) noexcept : block_(std::move(other.block_)), size_(std::exchange(other.size_, 0)) {}
  Packed_array& operator=(Packed_array&& other) noexcept {
    block_ = std::move(other.block_);
    size_ = std::exchange(other.size_, 0);
    return *this;
  }

  std::size_t size() const { return size_; }
  std::size_t bytes() const { return size_ * sizeof(T); }
  // The values are implicit-lifetime types, which the raw memory provides.
  T* data() { return static_cast<T*>(block_.data()); }
  const T* data() const { return static_cast<const T*>(block_.data()); }
  T& operator[](std::size_t i) { return data()[i]; }
  const T& operator[](std::size_t i) const { return data()[i]; }
  std::span<T> span() { return {data(), size_}; }
  std::span<const T> span() const { return {data(), size_}; }

 private:
  void copy_from(const Packed_array& other) {
    if (size_ != 0) copy_in_parallel(data(), other.data(), bytes());
  }

  Raw_block block_;
  std::size_t size_ = 0;
};

}  // namespace kavro
