// The lines of a text split at LF, for a reader that walks them in order and
// now and then asks for the line of an offset.  A text ending with LF has no
// empty last line.
//
// The index keeps one bit for each byte of the text (set at each LF) and a
// count of the LFs before every 512 bytes: an eighth of the text, however
// short its lines are.  The line of an offset is counted in constant time,
// the start of a line found in logarithmic time, and the line after the one
// asked for last in the time its length takes; the last line asked for is
// remembered for each thread.  A reader that goes through the lines, or
// through places, in order may use a LineWalk or a LineCursor instead, which
// go on from where they were.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tw {

// The lines of `text` as a LineIndex counts them: an LF ends a line, and a
// last line without one counts too.
std::size_t CountLines(std::string_view text);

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

// The lines of an index one after another from line 0, as index[i] gives them.
class LineWalk {
 public:
  explicit LineWalk(const LineIndex& index)
      : index_(&index), breaks_(index.breaks.empty() ? 0 : index.breaks[0]) {}
  std::size_t Line() const { return line_; }  // the line Next gives
  // Line Line() (empty past the last line), and on to the next.
  std::string_view Next();
  // Line i, not before Line(): the lines before it are walked past.
  std::string_view On(std::size_t i) {
    while (line_ < i && line_ < index_->count) Next();
    return line_ == i ? Next() : std::string_view();
  }

 private:
  const LineIndex* index_;
  std::size_t line_ = 0;
  std::size_t start_ = 0;     // of line_
  std::size_t word_ = 0;      // the word of the LF bits that holds start_
  std::uint64_t breaks_ = 0;  // its LFs from start_ on
};

// Inline: a walk through a book of very short lines costs little more than this.
inline std::string_view LineWalk::Next() {
  const LineIndex& index = *index_;
  if (line_ >= index.count) return {};
  while (breaks_ == 0 && word_ + 1 < index.breaks.size()) breaks_ = index.breaks[++word_];
  const std::size_t lf = breaks_ == 0 ? index.bytes : word_ * 64 + static_cast<std::size_t>(std::countr_zero(breaks_));
  breaks_ &= breaks_ - 1;
  std::size_t end = line_ + 1 < index.count ? lf : index.text.size();
  if (line_ + 1 == index.count && end > start_ && index.text[end - 1] == '\n') --end;
  const std::string_view line = index.text.substr(start_, end - start_);
  start_ = lf + 1;
  ++line_;
  return line;
}

// index.LineOf for places asked for mostly in rising order: a place at or a
// little after the last one is counted on from it, any other anew.
class LineCursor {
 public:
  explicit LineCursor(const LineIndex& index) : index_(&index) {}
  std::size_t LineOf(std::size_t offset);

 private:
  const LineIndex* index_;
  std::size_t offset_ = 0;  // the last place asked for (at most the indexed length)
  std::size_t breaks_ = 0;  // the LFs before it
};

}  // namespace tw
