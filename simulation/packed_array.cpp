// Raw_block: uninitialised memory for Packed_array, on huge pages when it is large.
#include "simulation/packed_array.h"

#include <cstring>
#include <new>

namespace kavro {
namespace {

constexpr std::size_t huge_page = std::size_t{2} << 20;
// Below this size the heap serves: a huge page would mostly stay empty.
constexpr std::size_t mapping_threshold = huge_page / 2;

}  // namespace

Raw_block::Raw_block(std::size_t bytes, bool zeroed) {
  if (bytes == 0) return;
  if (bytes < mapping_threshold) {
    data_ = ::operator new(bytes, std::align_val_t{64});
    if (zeroed) std::memset(data_, 0, bytes);
    return;
  }
  pages_ = platform::allocate_pages(bytes);
  data_ = pages_.data;
}

Raw_block::~Raw_block() {
  if (pages_.mapping != nullptr) {
    platform::release_pages(pages_);
  } else if (data_ != nullptr) {
    ::operator delete(data_, std::align_val_t{64});
  }
}

}  // namespace kavro
