// A text rewritten from the front over its own bytes, by a pass that never
// writes more than it has read: the writing stays at or behind the reading,
// so the bytes from the reading place on are still as they were, and no
// second buffer is needed.  The pass keeps its own reading place and hands
// over what it keeps, drops or writes anew.  Header-only; one pass at a time.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace tw {

class InPlaceWriter {
 public:
  explicit InPlaceWriter(std::string& text) : text_(text), data_(text.data()) {}

  std::size_t written() const { return written_; }

  // Each of these writes only over bytes the pass has read.
  void Put(char c) { data_[written_++] = c; }

  void Fill(char c, std::size_t count) {
    if (count <= kShort) {
      for (std::size_t k = 0; k < count; ++k) data_[written_ + k] = c;
    } else {
      std::memset(data_ + written_, c, count);
    }
    written_ += count;
  }

  // Bytes that do not lie in the text.
  void Append(std::string_view bytes) {
    std::memcpy(data_ + written_, bytes.data(), bytes.size());
    written_ += bytes.size();
  }

  // The `count` bytes at `from` (at or after the writing place), which the
  // pass has read, go to the writing place.
  void Move(std::size_t from, std::size_t count) {
    if (from != written_) {
      // The writing place is behind the reading place, so a forward copy
      // never reads a byte it wrote.
      if (count <= kShort) {
        for (std::size_t k = 0; k < count; ++k) data_[written_ + k] = data_[from + k];
      } else {
        std::memmove(data_ + written_, data_ + from, count);
      }
    }
    written_ += count;
  }

  // The text ends after what is written.
  void Finish() { text_.resize(written_); }

 private:
  // Runs this short cost less byte by byte than a call: a text of short
  // lines hands over a byte or two at a time.
  static constexpr std::size_t kShort = 8;

  std::string& text_;
  char* const data_;
  std::size_t written_ = 0;
};

}  // namespace tw
