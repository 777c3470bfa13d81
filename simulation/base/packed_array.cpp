// Raw_block: uninitialised memory for Packed_array, on huge pages when it is large.
#include "simulation/base/packed_array.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

#include "simulation/base/workers.h"

namespace kavro {
namespace {

constexpr std::size_t huge_page = std::size_t{2} << 20;
// Below this size the heap serves: a huge page would mostly stay empty.
constexpr std::size_t mapping_threshold = huge_page / 2;

// Below this size one processor copies faster than several can be handed the work.
constexpr std::size_t parallel_threshold = 4 * huge_page;

// Runs `task` over [0, bytes) in slices of whole huge pages, on every processor when the block
// is large.
void split_bytes(std::size_t bytes, unsigned workers,
                 const std::function<void(std::size_t begin, std::size_t end)>& task) {
  if (bytes == 0) return;  // an empty array has no memory at all, not even an address
  if (bytes < parallel_threshold) {
    task(0, bytes);
    return;
  }
  const auto slices = static_cast<std::int64_t>((bytes + huge_page - 1) / huge_page);
  run_workers(slices, workers_or_all(workers), [&](Interval range, unsigned) {
    // run_workers hands out no more intervals than slices, so none is empty.
    task(static_cast<std::size_t>(range.Start) * huge_page,
         std::min(bytes, static_cast<std::size_t>(range.Stop_before) * huge_page));
  });
}

}  // namespace

void copy_in_parallel(void* to, const void* from, std::size_t bytes, unsigned workers) {
  split_bytes(bytes, workers, [&](std::size_t begin, std::size_t end) {
    std::memcpy(static_cast<char*>(to) + begin, static_cast<const char*>(from) + begin, end - begin);
  });
}

void zero_in_parallel(void* to, std::size_t bytes, unsigned workers) {
  split_bytes(bytes, workers,
              [&](std::size_t begin, std::size_t end) { std::memset(static_cast<char*>(to) + begin, 0, end - begin); });
}

Raw_block::Raw_block(std::size_t bytes) {
  if (bytes == 0) return;
  if (bytes < mapping_threshold) {
    data_ = ::operator new(bytes, std::align_val_t{64});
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
