// The number of set bits of a word.  std::popcount is a call into the
// compiler's support library on a target without a population count
// instruction (baseline x86-64, as the Windows build targets), and the line
// indexes count bits for every line asked for: the few shifts and adds here
// stay inline.  Header-only; pure.
#pragma once

#include <cstdint>

namespace tw {

constexpr int CountSetBits(std::uint64_t word) {
  // Sums of neighbouring fields: 2 bits, 4 bits, then the bytes added by one multiplication.
  word -= (word >> 1) & 0x5555555555555555ULL;
  word = (word & 0x3333333333333333ULL) + ((word >> 2) & 0x3333333333333333ULL);
  word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((word * 0x0101010101010101ULL) >> 56);
}

}  // namespace tw
