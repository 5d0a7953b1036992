// Parts of a text replaced from left to right in the text's own buffer.
//
// The result is written over the text as the parts come: the text between
// them moves down over the room that shorter parts leave, so a pass that
// mostly shortens what it rewrites needs no second buffer (a large text's
// copy would be written to memory far from the cache).  Result bytes whose
// place still holds text not read yet wait in a queue until the reading has
// passed it, so the queue holds about what the parts have lengthened the
// text by, not the text.  Finish moves the rest of the text up behind them,
// within the text's capacity when it has room (a reservation never touched
// costs no memory).  The bytes from the end of the last part replaced on
// stay where they are until Finish, so the caller goes on reading and
// searching the text it was given.  Header-only.
#pragma once

#include <algorithm>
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
    Keep(start);
    // The bytes up to `end` are read: what waits, then the part, take their
    // room, and what does not fit waits.
    done_ = end;
    char* const base = text_.data();
    const std::size_t fromQueue = std::min(waiting_.size(), end - written_);
    waiting_.TakeInto(base + written_, fromQueue);
    written_ += fromQueue;
    const std::size_t fits = std::min(part.size(), end - written_);
    std::memcpy(base + written_, part.data(), fits);
    written_ += fits;
    waiting_.Append(part.data() + fits, part.size() - fits);
  }

  // The text now holds the result.
  void Finish() {
    const std::size_t rest = text_.size() - done_;
    const std::size_t size = written_ + waiting_.size() + rest;
    // Past the capacity the buffer moves: the same result, but for a while
    // in two buffers.
    if (size > text_.size()) text_.resize(size);
    char* const base = text_.data();
    std::memmove(base + written_ + waiting_.size(), base + done_, rest);
    waiting_.TakeInto(base + written_, waiting_.size());
    text_.resize(size);
  }

 private:
  // Bytes that wait for their place, first in, first out.
  class Queue {
   public:
    std::size_t size() const { return bytes_.size() - taken_; }

    // Both are called for no bytes at all at most parts, which must cost
    // next to nothing.
    void Append(const char* from, std::size_t count) {
      if (count != 0) bytes_.append(from, count);
    }

    void TakeInto(char* to, std::size_t count) {
      if (count == 0) return;
      std::memcpy(to, bytes_.data() + taken_, count);
      taken_ += count;
      // The bytes taken are dropped once they are the most, so that a byte
      // is moved within the queue about once at most.
      if (taken_ == bytes_.size()) {
        bytes_.clear();
        taken_ = 0;
      } else if (taken_ > bytes_.size() / 2) {
        bytes_.erase(0, taken_);
        taken_ = 0;
      }
    }

   private:
    std::string bytes_;
    std::size_t taken_ = 0;
  };

  // The text from done_ to `start` goes after the result so far.  Behind
  // bytes that wait, it moves up by as many: its last bytes, which would
  // pass `start`, wait in their turn as the first waiting ones take their
  // place.
  void Keep(std::size_t start) {
    char* const base = text_.data();
    const std::size_t length = start - done_;
    const std::size_t spill = std::min(waiting_.size(), length);
    waiting_.Append(base + start - spill, spill);
    std::memmove(base + written_ + spill, base + done_, length - spill);
    waiting_.TakeInto(base + written_, spill);
    written_ += length;
    done_ = start;
  }

  std::string& text_;
  std::size_t written_ = 0;  // the result before this is in place
  std::size_t done_ = 0;     // the text before this is handled
  Queue waiting_;            // the result's bytes after written_; while any wait, written_ is done_
};

}  // namespace tw
