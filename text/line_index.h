// The lines of a text split at LF, for a reader that walks them in order and
// now and then asks for the line of an offset.  A text ending with LF has no
// empty last line.
//
// The index keeps one bit for each byte of the text (set at each LF) and a
// count of the LFs before every 512 bytes: an eighth of the text, however
// short its lines are.  The line of an offset is counted in constant time,
// the start of a line found in logarithmic time, and the line after the one
// asked for last in the time its length takes; the last line asked for is
// remembered for each thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tw {

struct LineIndex {
  // The lines are read from `text`, which may be replaced by a text whose
  // lines start at the same offsets (one that only turned other bytes into
  // LFs, or added a last LF): a line then runs to the next LF of the indexed
  // text, the LFs added within it included.
  std::string_view text;
  std::vector<std::uint64_t> breaks;      // bit b of word w: byte 64 w + b is an LF
  std::vector<std::size_t> breaksBefore;  // the LFs before each block of 8 words, and in all
  std::size_t bytes = 0;                  // the length of the indexed text
  std::size_t count = 0;
  std::uint64_t id = 0;  // tells indexes apart for the remembered line

  std::size_t size() const { return count; }
  std::string_view operator[](std::size_t i) const;  // empty past the last line
  std::size_t Start(std::size_t i) const;             // the offset of line i (below size())
  std::size_t LineOf(std::size_t offset) const;       // the line that holds an offset (0 when none)
};

LineIndex IndexLines(std::string_view text);

}  // namespace tw
