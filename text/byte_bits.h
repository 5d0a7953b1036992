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

// The places of a byte in a text one after another, found a block of 64
// bytes at a time: for a reader that goes through the lines of a text.
class BytePlaces {
 public:
  BytePlaces(std::string_view text, char c) : text_(text), c_(c) { Load(0); }

  // The next place of the byte, or the text's size when there is none more.
  std::size_t Next() {
    while (bits_ == 0) {
      if (block_ + kBlock >= text_.size()) return text_.size();
      Load(block_ + kBlock);
    }
    const std::size_t at = block_ + static_cast<std::size_t>(std::countr_zero(bits_));
    bits_ &= bits_ - 1;
    return at;
  }

 private:
  static constexpr std::size_t kBlock = 64;
  void Load(std::size_t block) {
    block_ = block;
    bits_ = block < text_.size() ? BitsOfByte(text_.data() + block, std::min(kBlock, text_.size() - block), c_) : 0;
  }

  std::string_view text_;
  char c_;
  std::size_t block_ = 0;    // where the block read last starts
  std::uint64_t bits_ = 0;   // its places not given yet
};

}  // namespace tw
