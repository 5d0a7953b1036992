// Parts of a text replaced from left to right in the text's own buffer.
//
// The text between the parts moves down over the room that shorter parts
// leave, so a pass that mostly shortens what it rewrites needs no second
// buffer: a large text's copy would be written to memory far from the cache.
// From the first part that would overwrite text not read yet, the result
// goes on in a second buffer.  Either way the bytes from the end of the last
// part replaced on stay where they are until Finish, so the caller goes on
// reading and searching the text it was given.  Header-only.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace tw {

class InPlaceSplicer {
 public:
  explicit InPlaceSplicer(std::string& text) : text_(text) {}

  // The bytes [start, end) of the text become `part`.  Parts come in order:
  // `start` is at or after the end of the part replaced before.  `part` must
  // not lie in the text.
  void Replace(std::size_t start, std::size_t end, std::string_view part) {
    replaced_ = true;
    if (inPlace_ && written_ + (start - done_) + part.size() > end) {
      // Reserving beyond what is written costs no memory until it is used.
      out_.reserve(text_.size() + text_.size() / 2);
      out_.assign(text_.data(), written_);
      inPlace_ = false;
    }
    if (inPlace_) {
      char* const base = text_.data();
      std::memmove(base + written_, base + done_, start - done_);
      written_ += start - done_;
      std::memcpy(base + written_, part.data(), part.size());
      written_ += part.size();
    } else {
      out_.append(text_, done_, start - done_);
      out_.append(part);
    }
    done_ = end;
  }

  // The text now holds the result.
  void Finish() {
    if (!replaced_) return;
    if (inPlace_) {
      const std::size_t rest = text_.size() - done_;
      std::memmove(text_.data() + written_, text_.data() + done_, rest);
      text_.resize(written_ + rest);
    } else {
      out_.append(text_, done_);
      text_.swap(out_);
      out_ = std::string();
    }
  }

 private:
  std::string& text_;
  bool inPlace_ = true;
  bool replaced_ = false;
  std::string out_;          // the result once it no longer fits in place
  std::size_t written_ = 0;  // in place: the end of the result so far
  std::size_t done_ = 0;     // the text before this is handled
};

}  // namespace tw
