// The bytes below 128 at the start of a text copied elsewhere, eight at a
// time while whole words of them last: a stage that changes only bytes from
// 128 up passes the others on at the speed of a copy.  Header-only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/byte_words.h"

namespace tw {

// Copies the bytes of `from` up to its first byte from 128 up to `to`, which
// has room for them; returns how many.
inline std::size_t CopyAscii(std::string_view from, char* to) {
  const char* const data = from.data();
  std::size_t i = 0;
  for (; i + 8 <= from.size(); i += 8) {
    const std::uint64_t word = LoadEight(data + i);
    if ((word & kHighBitOfEachByte) != 0) break;
    StoreEight(to + i, word);
  }
  for (; i < from.size() && static_cast<unsigned char>(data[i]) < 128; ++i) to[i] = data[i];
  return i;
}

}  // namespace tw
