// Eight bytes of a text at a time: a word of bytes that holds none of the
// bytes looked for is passed over whole.  Header-only helpers for the byte
// loops of the text operations and the stages; pure functions, callable from
// any thread.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tw {

// A one in each byte, and the high bit of each byte: `kEachByte * b` is eight
// bytes b, and `word & kHighBitOfEachByte` is zero when all eight are ASCII.
inline constexpr std::uint64_t kEachByte = 0x0101010101010101ULL;
inline constexpr std::uint64_t kHighBitOfEachByte = 0x8080808080808080ULL;

// Eight bytes as one number, the first byte lowest whatever the machine.
inline std::uint64_t LoadEight(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) {
    std::uint64_t swapped = 0;
    for (int i = 0; i < 8; ++i) swapped |= ((word >> (8 * i)) & 0xFF) << (56 - 8 * i);
    word = swapped;
  }
  return word;
}

inline std::uint64_t LoadEight(const unsigned char* p) { return LoadEight(reinterpret_cast<const char*>(p)); }

// Stores a word made by LoadEight (or from one) back as eight bytes.
inline void StoreEight(char* p, std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::big) {
    std::uint64_t swapped = 0;
    for (int i = 0; i < 8; ++i) swapped |= ((word >> (8 * i)) & 0xFF) << (56 - 8 * i);
    word = swapped;
  }
  std::memcpy(p, &word, sizeof word);
}

// The high bit of each byte of the result is set where that byte of `word`
// is `b`.  Exact per byte: no borrow runs from one byte into the next.
inline std::uint64_t BytesEqual(std::uint64_t word, unsigned char b) {
  constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7FULL;
  const std::uint64_t x = word ^ (kEachByte * b);
  return ~(((x & kLows) + kLows) | x | kLows);
}

// The high bit of each byte of the result is set where that byte of `word`
// is a digit 1 to 9.  Exact per byte: the sums stay within each byte.
inline std::uint64_t NonZeroDigitBytes(std::uint64_t word) {
  constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7FULL;
  const std::uint64_t low = word & kLows;
  const std::uint64_t atLeastOne = low + 0x4F4F4F4F4F4F4F4FULL;   // high bit: low >= '1'
  const std::uint64_t pastNine = low + 0x4646464646464646ULL;     // high bit: low > '9'
  return atLeastOne & ~pastNine & ~word & kHighBitOfEachByte;
}

// The high bit of each byte of the result is set where that byte of `word`
// is not a digit 0 to 9.
inline std::uint64_t NonDigitBytes(std::uint64_t word) {
  constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7FULL;
  const std::uint64_t low = word & kLows;
  const std::uint64_t atLeastZero = low + 0x5050505050505050ULL;  // high bit: low >= '0'
  const std::uint64_t pastNine = low + 0x4646464646464646ULL;     // high bit: low > '9'
  return (~atLeastZero | pastNine | word) & kHighBitOfEachByte;
}

// The index (0 to 7) of the first byte marked in a non-zero BytesEqual result.
inline std::size_t FirstMarkedByte(std::uint64_t marks) {
  return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
}

// The index of the last byte marked in a non-zero BytesEqual result.
inline std::size_t LastMarkedByte(std::uint64_t marks) {
  return static_cast<std::size_t>(63 - std::countl_zero(marks)) / 8;
}

// The number of bytes `c` in `text`, counted in blocks of 255 bytes with
// one-byte counters, which the compiler turns into wide compares: the count
// costs little more than reading the text.
inline std::uint64_t CountBytesWide(std::string_view text, char c) {
  constexpr std::size_t kLanes = 16;
  constexpr std::size_t kBlock = 255 * kLanes;
  const char* data = text.data();
  std::uint64_t count = 0;
  std::size_t i = 0;
  for (; text.size() - i >= kBlock; i += kBlock) {
    unsigned char lanes[kLanes] = {};
    for (std::size_t k = 0; k < kBlock; k += kLanes) {
      for (std::size_t j = 0; j < kLanes; ++j) lanes[j] += static_cast<unsigned char>(data[i + k + j] == c);
    }
    for (unsigned char lane : lanes) count += lane;
  }
  for (; i < text.size(); ++i) count += (data[i] == c);
  return count;
}

// CountBytesWide for each of several bytes, in one pass over the text: a
// text too large for the cache is read from memory once, not once per byte,
// and each block of it is counted for every byte while it is in the cache.
template <std::size_t N>
std::array<std::uint64_t, N> CountEachByteWide(std::string_view text, const std::array<char, N>& bytes) {
  constexpr std::size_t kLanes = 16;
  constexpr std::size_t kBlock = 255 * kLanes;
  const char* data = text.data();
  std::array<std::uint64_t, N> counts{};
  std::size_t i = 0;
  for (; text.size() - i >= kBlock; i += kBlock) {
    // One byte at a time over the block, which stays in the nearest cache.
    for (std::size_t b = 0; b < N; ++b) {
      unsigned char lanes[kLanes] = {};
      const char c = bytes[b];
      for (std::size_t k = 0; k < kBlock; k += kLanes) {
        for (std::size_t j = 0; j < kLanes; ++j) lanes[j] += static_cast<unsigned char>(data[i + k + j] == c);
      }
      for (unsigned char lane : lanes) counts[b] += lane;
    }
  }
  for (; i < text.size(); ++i) {
    for (std::size_t b = 0; b < N; ++b) counts[b] += (data[i] == bytes[b]);
  }
  return counts;
}

}  // namespace tw
