// Raw_block: uninitialised memory for Packed_array, on huge pages when it is large.
#include "simulation/packed_array.h"

#include <sys/mman.h>

#include <cstdint>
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
  // Map one huge page more than needed, so the data can start on a huge-page boundary.
  const std::size_t length = bytes + huge_page;
  void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapping == MAP_FAILED) throw std::bad_alloc();
  const auto start = (reinterpret_cast<std::uintptr_t>(mapping) + huge_page - 1) & ~(huge_page - 1);
  data_ = reinterpret_cast<void*>(start);
  mapping_ = mapping;
  mapping_length_ = length;
  madvise(data_, bytes, MADV_HUGEPAGE);  // only advice: without huge pages it still works
}

Raw_block::~Raw_block() {
  if (mapping_ != nullptr) {
    munmap(mapping_, mapping_length_);
  } else if (data_ != nullptr) {
    ::operator delete(data_, std::align_val_t{64});
  }
}

}  // namespace kavro
