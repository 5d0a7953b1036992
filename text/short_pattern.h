// A few bytes compared where they may stand in a text: a pattern of at most
// eight bytes is held as a masked word and compared with one load wherever
// eight bytes can be read; a longer one, or one near the end of the text, is
// compared byte by byte.  Header-only; a pattern may be shared between
// threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/byte_words.h"

namespace tw {

class ShortPattern {
 public:
  explicit ShortPattern(std::string_view bytes) : bytes_(bytes) {
    if (bytes.size() > 8) return;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      word_ |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
      mask_ |= std::uint64_t{0xFF} << (8 * i);
    }
  }

  std::size_t size() const { return bytes_.size(); }

  // Whether the text holds the pattern at `at`.
  bool At(std::string_view text, std::size_t at) const {
    if (at > text.size() || text.size() - at < bytes_.size()) return false;
    if (bytes_.size() <= 8 && text.size() - at >= 8) return (LoadEight(text.data() + at) & mask_) == word_;
    return text.substr(at, bytes_.size()) == bytes_;
  }

 private:
  std::string bytes_;
  std::uint64_t word_ = 0;
  std::uint64_t mask_ = 0;
};

}  // namespace tw
