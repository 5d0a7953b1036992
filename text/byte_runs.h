// Where a run of one byte, or of one pair of bytes, that starts at a place
// of a text ends, measured eight bytes at a time.  Header-only; pure
// functions, callable from any thread.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/byte_words.h"

namespace tw {

// The first place from `from` on whose byte is not `c` (or the text's size).
inline std::size_t RunEnd(std::string_view text, std::size_t from, char c) {
  const char* const data = text.data();
  const std::uint64_t run = kEachByte * static_cast<unsigned char>(c);
  std::size_t i = from;
  for (; i + 8 <= text.size(); i += 8) {
    // The lowest byte that differs from the run is the first.
    const std::uint64_t differs = LoadEight(data + i) ^ run;
    if (differs != 0) return i + static_cast<std::size_t>(std::countr_zero(differs)) / 8;
  }
  while (i < text.size() && data[i] == c) ++i;
  return i;
}

// The end of the run of whole pairs `a` `b` `a` `b` ... from `from` on: from
// plus twice the number of pairs.
inline std::size_t PairRunEnd(std::string_view text, std::size_t from, char a, char b) {
  const char* const data = text.data();
  const std::uint64_t pair = static_cast<unsigned char>(a) | (std::uint64_t{static_cast<unsigned char>(b)} << 8);
  const std::uint64_t run = pair * 0x0001000100010001ULL;
  std::size_t i = from;
  for (; i + 8 <= text.size(); i += 8) {
    const std::uint64_t differs = LoadEight(data + i) ^ run;
    if (differs != 0) return i + static_cast<std::size_t>(std::countr_zero(differs)) / 16 * 2;
  }
  while (i + 2 <= text.size() && data[i] == a && data[i + 1] == b) i += 2;
  return i;
}

}  // namespace tw
