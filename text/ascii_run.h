// Where a run of bytes below 128 ends, found eight bytes at a time: a check
// that reads a mostly ASCII text character by character passes such runs
// over whole.  Header-only; pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/byte_words.h"

namespace tw {

// The first place from `from` on whose byte is from 128 up, or the text's size.
inline std::size_t AsciiRunEnd(std::string_view text, std::size_t from) {
  const char* const data = text.data();
  std::size_t i = from;
  for (; i + 8 <= text.size(); i += 8) {
    const std::uint64_t high = LoadEight(data + i) & kHighBitOfEachByte;
    if (high != 0) return i + FirstMarkedByte(high);
  }
  while (i < text.size() && static_cast<unsigned char>(data[i]) < 128) ++i;
  return i;
}

}  // namespace tw
