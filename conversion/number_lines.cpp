#include "conversion/number_lines.h"

#include <algorithm>

#include "text/byte_words.h"
#include "text/text.h"

namespace tw {
namespace {

using NumberLine = std::pair<std::uint64_t, std::int64_t>;

// Numbers longer than this cannot be paragraph numbers of any book that fits
// in memory; they are left out of the index.
constexpr std::size_t kMaxDigits = 18;

inline bool IsDecimalDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// The number line that may start at `start` (a line start, its first byte a
// digit 1 to 9) when the digits run to a `lineBreak` byte.
void AddIfNumberLine(std::string_view text, std::size_t start, char lineBreak, std::vector<NumberLine>& lines) {
  // The end of the run of digits, eight bytes at a time while they last.
  std::size_t end = start;
  const std::size_t limit = std::min(text.size(), start + kMaxDigits + 1);
  while (end + 8 <= text.size() && end < limit) {
    const std::uint64_t others = NonDigitBytes(LoadEight(text.data() + end));
    if (others != 0) {
      end += FirstMarkedByte(others);
      break;
    }
    end += 8;
  }
  while (end < limit && IsDecimalDigit(text[end])) ++end;
  if (end >= limit || text[end] != lineBreak) return;  // too long, cut short by the end, or not alone
  std::uint64_t value = 0;
  for (std::size_t i = start; i < end; ++i) value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
  lines.emplace_back(value, static_cast<std::int64_t>(start));
}

inline bool StartsNumber(std::string_view text, std::size_t at) {
  return at < text.size() && static_cast<unsigned char>(text[at] - '1') < 9;
}

// The number lines of a text whose line break is one byte, in text order.
std::vector<NumberLine> NumberLinesByByte(std::string_view text, char lineBreak) {
  std::vector<NumberLine> lines;
  if (StartsNumber(text, 0)) AddIfNumberLine(text, 0, lineBreak, lines);
  const char* data = text.data();
  const auto breakByte = static_cast<unsigned char>(lineBreak);
  std::size_t i = 0;
  for (; i + 9 <= text.size(); i += 8) {
    // Only a line break with a digit 1 to 9 after it can open a number line;
    // in prose few do, and the other lines are passed over eight bytes at a time.
    std::uint64_t starts = BytesEqual(LoadEight(data + i), breakByte) & NonZeroDigitBytes(LoadEight(data + i + 1));
    for (; starts != 0; starts &= starts - 1) AddIfNumberLine(text, i + FirstMarkedByte(starts) + 1, lineBreak, lines);
  }
  for (; i < text.size(); ++i) {
    if (data[i] == lineBreak && StartsNumber(text, i + 1)) AddIfNumberLine(text, i + 1, lineBreak, lines);
  }
  return lines;
}

// The number lines of a text with a line break of several bytes, in text order.
std::vector<NumberLine> NumberLinesBySearch(std::string_view text, std::string_view lineBreak) {
  std::vector<NumberLine> lines;
  // Each line runs from the end of one line break (or the start of the text)
  // to the start of the next line break; a number line needs both breaks.
  std::size_t lineStart = 0;
  for (;;) {
    std::size_t next = FindText(text, lineBreak, lineStart);
    if (next == kNotFound) break;
    std::uint64_t number;
    if (ReadLineNumber(text.substr(lineStart, next - lineStart), number)) {
      lines.emplace_back(number, static_cast<std::int64_t>(lineStart));
    }
    lineStart = next + lineBreak.size();
  }
  return lines;
}

// Drops the lines whose first digit stands at one of `leftOut`; both lists
// are in text order, so one walk through them does.
void LeaveOut(std::vector<NumberLine>& lines, std::span<const std::size_t> leftOut) {
  std::size_t kept = 0;
  auto next = leftOut.begin();
  for (const NumberLine& line : lines) {
    const auto at = static_cast<std::size_t>(line.second);
    while (next != leftOut.end() && *next < at) ++next;
    if (next != leftOut.end() && *next == at) continue;
    lines[kept++] = line;
  }
  lines.resize(kept);
}

}  // namespace

bool ReadLineNumber(std::string_view line, std::uint64_t& number) {
  if (line.empty() || line.size() > kMaxDigits || line[0] == '0') return false;
  std::uint64_t value = 0;
  for (char c : line) {
    if (!IsDecimalDigit(c)) return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  number = value;
  return true;
}

NumberLineIndex SortNumberLines(std::vector<std::pair<std::uint64_t, std::int64_t>> linesInTextOrder) {
  // Positions rise along the input, so ordering by number alone, keeping the
  // text order among equal numbers, gives the order of the pairs.  Numbers up
  // to the count of lines (all that a book's paragraphs can reach) are
  // counted into place; the rare larger ones are sorted after them.
  const std::size_t count = linesInTextOrder.size();
  std::vector<std::size_t> starts(count + 2, 0);
  std::vector<NumberLine> large;
  for (const NumberLine& line : linesInTextOrder) {
    if (line.first <= count) {
      ++starts[line.first + 1];
    } else {
      large.push_back(line);
    }
  }
  for (std::size_t k = 1; k < starts.size(); ++k) starts[k] += starts[k - 1];
  NumberLineIndex index;
  index.lines.resize(count);
  for (const NumberLine& line : linesInTextOrder) {
    if (line.first <= count) index.lines[starts[line.first]++] = line;
  }
  std::sort(large.begin(), large.end());
  std::copy(large.begin(), large.end(), index.lines.end() - static_cast<std::ptrdiff_t>(large.size()));
  return index;
}

NumberLineIndex IndexNumberLines(std::string_view text, std::string_view lineBreak,
                                 std::span<const std::size_t> leftOut) {
  if (lineBreak.empty()) return {};
  // A digit for a line break would end the digits early: such a break is
  // searched for as a string.
  const bool oneByte = lineBreak.size() == 1 && !IsDecimalDigit(lineBreak[0]);
  std::vector<NumberLine> lines =
      oneByte ? NumberLinesByByte(text, lineBreak[0]) : NumberLinesBySearch(text, lineBreak);
  if (!leftOut.empty()) LeaveOut(lines, leftOut);
  return SortNumberLines(std::move(lines));
}

std::int64_t FindNumberLine(const NumberLineIndex& index, std::uint64_t number, std::int64_t minDigitIndex) {
  auto it = std::lower_bound(index.lines.begin(), index.lines.end(), std::make_pair(number, minDigitIndex));
  if (it == index.lines.end() || it->first != number) return -1;
  return it->second;
}

}  // namespace tw
