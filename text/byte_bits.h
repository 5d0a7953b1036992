// Where a byte stands in a block of up to 64 bytes, as one bit a byte: the
// line indexes keep such bits, and finding them eight bytes at a time costs
// far less than a search that starts again for every line of a text of very
// short lines.  Blocks without the byte are passed over by memchr, so a text
// of long lines costs no more than its search.  Header-only; pure.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// The blocks of 64 bytes of a text that hold a byte, one after another,
// with the byte's places in each as bits.
class ByteBlocks {
 public:
  static constexpr std::size_t kBlock = 64;

  ByteBlocks(std::string_view text, char c) : text_(text), c_(c) {}

  // False when no block holds the byte any more; otherwise where the next one
  // starts (a multiple of 64) and its bits (not zero).
  bool Next(std::size_t& start, std::uint64_t& bits) {
    const char* const data = text_.data();
    while (next_ < text_.size()) {
      start = next_;
      next_ += kBlock;
      bits = BitsOfByte(data + start, std::min(kBlock, text_.size() - start), c_);
      if (bits != 0) return true;
      // A block without the byte: the next that holds it is searched for.
      const void* found = next_ < text_.size() ? std::memchr(data + next_, c_, text_.size() - next_) : nullptr;
      if (found == nullptr) break;
      next_ = static_cast<std::size_t>(static_cast<const char*>(found) - data) / kBlock * kBlock;
    }
    next_ = text_.size();
    return false;
  }

 private:
  std::string_view text_;
  char c_;
  std::size_t next_ = 0;  // where the next block starts
};

// The places of a byte in a text one after another: for a reader that goes
// through the lines of a text.
class BytePlaces {
 public:
  BytePlaces(std::string_view text, char c) : blocks_(text, c), size_(text.size()) {}

  // The next place of the byte, or the text's size when there is none more.
  std::size_t Next() {
    if (bits_ == 0 && !blocks_.Next(block_, bits_)) return size_;
    const std::size_t at = block_ + static_cast<std::size_t>(std::countr_zero(bits_));
    bits_ &= bits_ - 1;
    return at;
  }

 private:
  ByteBlocks blocks_;
  std::size_t size_;
  std::size_t block_ = 0;   // where the block read last starts
  std::uint64_t bits_ = 0;  // its places not given yet
};

}  // namespace tw
