// Four lanes side by side in the compiler's vector types (GCC and Clang). Their operations are
// the scalar ones lane by lane, with the same results bit for bit, and compile to vector
// instructions of every x86-64 processor, so one binary runs everywhere.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace kavro::lanes {

inline constexpr std::size_t width = 4;
using Floats = float __attribute__((vector_size(width * sizeof(float))));
// Kept in locals and arrays only, never passed by value: without AVX its calling convention is
// not fixed (GCC warns of it).
using Doubles = double __attribute__((vector_size(width * sizeof(double))));
/// A mask per lane: all bits set (-1) where it holds, 0 where it does not.
using Mask = std::int32_t __attribute__((vector_size(width * sizeof(std::int32_t))));

// The lanes of `values` where `mask` holds, +0 elsewhere.
inline Floats keep(Mask mask, Floats values) { return std::bit_cast<Floats>(std::bit_cast<Mask>(values) & mask); }

}  // namespace kavro::lanes
