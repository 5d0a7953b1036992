// Where a byte stands in a block of up to 64 bytes, as one bit a byte: the
// line indexes keep such bits, and finding them eight bytes at a time costs
// far less than a search that starts again for every line of a text of very
// short lines.  Header-only; pure.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/byte_words.h"

namespace tw {

// The high bits of the bytes of a BytesEqual result as the low eight bits,
// byte k's as bit k: one multiplication moves each to its place, and no two
// of the products meet, so nothing carries.
inline std::uint64_t PackMarkedBytes(std::uint64_t marks) {
  return ((marks >> 7) * 0x0102040810204080ULL) >> 56;
}

// Bit k is set where block[k] is `c`, for the first `size` bytes (at most 64).
inline std::uint64_t BitsOfByte(const char* block, std::size_t size, char c) {
  std::uint64_t bits = 0;
  std::size_t k = 0;
  for (; k + 8 <= size; k += 8) {
    bits |= PackMarkedBytes(BytesEqual(LoadEight(block + k), static_cast<unsigned char>(c))) << k;
  }
  for (; k < size; ++k) bits |= std::uint64_t{block[k] == c} << k;
  return bits;
}

// Calls visit(offset) for each place of `c` in `text`, in order.
template <typename Visit>
void ForEachPlaceOf(std::string_view text, char c, Visit&& visit) {
  constexpr std::size_t kBlock = 64;
  for (std::size_t at = 0; at < text.size(); at += kBlock) {
    for (std::uint64_t bits = BitsOfByte(text.data() + at, std::min(kBlock, text.size() - at), c); bits != 0;
         bits &= bits - 1) {
      visit(at + static_cast<std::size_t>(std::countr_zero(bits)));
    }
  }
}

}  // namespace tw
