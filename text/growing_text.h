// A text written through its bytes, lengthened a cache-sized piece at a time
// ahead of the writing.  std::string only lengthens by filling, and filling
// the whole size up front writes every byte twice, the first time to memory
// far from the cache when the text is large; a piece filled just before it is
// written over costs next to nothing.  Header-only; one writer at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace tw {

class GrowingText {
 public:
  // How far ahead the text is lengthened: writers that work piece by piece
  // use the same size.
  static constexpr std::size_t kPiece = 64 * 1024;

  // `expected` is reserved, so the bytes move only if the text outgrows it;
  // the part never written costs no memory.
  explicit GrowingText(std::size_t expected) { text_.reserve(expected); }

  // The bytes, with room for `bytes` more after the first `written`; the
  // bytes may have moved.
  char* Room(std::size_t written, std::size_t bytes) {
    if (written + bytes > text_.size()) {
      // A piece ahead, but not past what is reserved unless the writing needs it.
      const std::size_t ahead = std::min(text_.size() + kPiece, text_.capacity());
      text_.resize(std::max(ahead, written + bytes));
    }
    return text_.data();
  }

  // How many bytes there is room for from the start.
  std::size_t size() const { return text_.size(); }

  // The text: its first `written` bytes.
  std::string Take(std::size_t written) {
    text_.resize(written);
    return std::move(text_);
  }

 private:
  std::string text_;
};

}  // namespace tw
