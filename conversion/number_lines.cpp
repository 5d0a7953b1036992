#include "conversion/number_lines.h"

#include <algorithm>

#include "text/byte_words.h"
#include "text/text.h"

namespace tw {
namespace {

// Numbers longer than this cannot be paragraph numbers of any book that fits
// in memory; they are left out of the index.
constexpr std::size_t kMaxDigits = 18;

// Digit offsets up to this fit the index's 32-bit form, kNoNumberLine aside.
constexpr std::int64_t kMaxCompactOffset = std::int64_t{kNoNumberLine} - 1;

inline bool IsDecimalDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Calls found(number, start) for the number line that may start at `start`
// (a line start, its first byte a digit 1 to 9) when the digits run to a
// `lineBreak` byte.  Paragraph numbers are short: the digits are read and
// summed in one walk.
template <typename Found>
void IfNumberLine(std::string_view text, std::size_t start, char lineBreak, Found& found) {
  const std::size_t limit = std::min(text.size(), start + kMaxDigits + 1);
  std::uint64_t value = 0;
  std::size_t end = start;
  for (; end < limit && IsDecimalDigit(text[end]); ++end) value = value * 10 + static_cast<std::uint64_t>(text[end] - '0');
  if (end >= limit || text[end] != lineBreak) return;  // too long, cut short by the end, or not alone
  found(value, start);
}

inline bool StartsNumber(std::string_view text, std::size_t at) {
  return at < text.size() && static_cast<unsigned char>(text[at] - '1') < 9;
}

// The number lines of a text whose line break is one byte, in text order.
template <typename Found>
void NumberLinesByByte(std::string_view text, char lineBreak, Found& found) {
  if (StartsNumber(text, 0)) IfNumberLine(text, 0, lineBreak, found);
  const char* data = text.data();
  const auto breakByte = static_cast<unsigned char>(lineBreak);
  std::size_t i = 0;
  for (; i + 9 <= text.size(); i += 8) {
    // Only a line break with a digit 1 to 9 after it can open a number line;
    // in prose few do, and the other lines are passed over eight bytes at a time.
    std::uint64_t starts = BytesEqual(LoadEight(data + i), breakByte) & NonZeroDigitBytes(LoadEight(data + i + 1));
    for (; starts != 0; starts &= starts - 1) IfNumberLine(text, i + FirstMarkedByte(starts) + 1, lineBreak, found);
  }
  for (; i < text.size(); ++i) {
    if (data[i] == lineBreak && StartsNumber(text, i + 1)) IfNumberLine(text, i + 1, lineBreak, found);
  }
}

// The number lines of a text with a line break of several bytes, in text order.
template <typename Found>
void NumberLinesBySearch(std::string_view text, std::string_view lineBreak, Found& found) {
  // Each line runs from the end of one line break (or the start of the text)
  // to the start of the next line break; a number line needs both breaks.
  std::size_t lineStart = 0;
  for (;;) {
    std::size_t next = FindText(text, lineBreak, lineStart);
    if (next == kNotFound) break;
    std::uint64_t number;
    if (ReadLineNumber(text.substr(lineStart, next - lineStart), number)) found(number, lineStart);
    lineStart = next + lineBreak.size();
  }
}

// The index of the lines that each call of `lines(found)` hands to `found`,
// in text order.  The first reading takes their count and highest number,
// and the size of each group of a number below `countedBelow`; when the
// groups reach past that (a book that is little else than its numbers), a
// second reading sizes them.  The last fills the groups in place, so that
// nothing but the index itself, and counts of at most `countedBelow`
// numbers, is ever held.  Groups of at most one line each are filled in the
// room of their sizes, with no group starts.
template <typename Lines>
NumberLineIndex IndexInReadings(const Lines& lines, std::uint64_t countedBelow) {
  std::size_t count = 0;
  std::uint64_t highest = 0;
  std::vector<std::uint32_t> sizes;  // of the groups met so far, numbers below countedBelow
  auto measure = [&](std::uint64_t number, std::int64_t at) {
    ++count;
    highest = std::max(highest, number);
    if (number >= countedBelow || at > kMaxCompactOffset) return;
    if (number >= sizes.size()) sizes.resize(static_cast<std::size_t>(number) + 1, 0);
    ++sizes[static_cast<std::size_t>(number)];
  };
  lines(measure);
  NumberLineIndex index;
  // Numbers above the count of lines go with the wide ones: the groups then
  // cost no more than the lines.
  const std::uint64_t grouped = std::min<std::uint64_t>(highest, count);
  auto isGrouped = [grouped](std::uint64_t number, std::int64_t at) {
    return number <= grouped && at <= kMaxCompactOffset;
  };
  index.firsts.assign(static_cast<std::size_t>(grouped) + 2, 0);
  if (grouped < countedBelow) {
    const std::size_t known = std::min(sizes.size(), index.firsts.size() - 1);
    std::copy(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(known), index.firsts.begin() + 1);
  } else {
    auto size = [&](std::uint64_t number, std::int64_t at) {
      if (isGrouped(number, at)) ++index.firsts[static_cast<std::size_t>(number) + 1];
    };
    lines(size);
  }
  std::vector<std::uint32_t>().swap(sizes);
  const bool oneLineEach = std::all_of(index.firsts.begin(), index.firsts.end(), [](std::uint32_t group) { return group <= 1; });
  if (oneLineEach) {
    // Each number's line goes to its own place, in the room of the sizes.
    index.offsets.swap(index.firsts);
    index.offsets.pop_back();
    std::fill(index.offsets.begin(), index.offsets.end(), kNoNumberLine);
    auto place = [&](std::uint64_t number, std::int64_t at) {
      if (isGrouped(number, at)) {
        index.offsets[static_cast<std::size_t>(number)] = static_cast<std::uint32_t>(at);
      } else {
        index.wide.emplace_back(number, at);
      }
    };
    lines(place);
    std::sort(index.wide.begin(), index.wide.end());
    return index;
  }
  for (std::size_t n = 1; n < index.firsts.size(); ++n) index.firsts[n] += index.firsts[n - 1];
  index.offsets.resize(index.firsts.back());
  // Each group's first entry moves on as it fills, to the next group's start;
  // moved back by one place, the firsts are the groups' starts again.
  auto fill = [&](std::uint64_t number, std::int64_t at) {
    if (isGrouped(number, at)) {
      index.offsets[index.firsts[static_cast<std::size_t>(number)]++] = static_cast<std::uint32_t>(at);
    } else {
      index.wide.emplace_back(number, at);
    }
  };
  lines(fill);
  std::copy_backward(index.firsts.begin(), index.firsts.end() - 1, index.firsts.end());
  index.firsts[0] = 0;
  std::sort(index.wide.begin(), index.wide.end());
  return index;
}

// Numbers whose groups the first reading sizes: enough for any book of
// prose, a few bytes per kilobyte of text.
std::uint64_t CountedBelow(std::size_t textSize) { return textSize / 256 + 4096; }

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

NumberLineIndex SortNumberLines(std::span<const NumberLine> linesInTextOrder) {
  return IndexInReadings(
      [linesInTextOrder](auto& found) {
        for (const NumberLine& line : linesInTextOrder) found(line.first, line.second);
      },
      CountedBelow(linesInTextOrder.size()));
}

NumberLineIndex IndexNumberLines(std::string_view text, std::string_view lineBreak,
                                 std::span<const std::size_t> leftOut) {
  if (lineBreak.empty()) return {};
  // A digit for a line break would end the digits early: such a break is
  // searched for as a string.
  const bool oneByte = lineBreak.size() == 1 && !IsDecimalDigit(lineBreak[0]);
  return IndexInReadings([&](auto& found) {
    // The lines left out come in text order too: one walk through them does.
    auto next = leftOut.begin();
    auto kept = [&](std::uint64_t number, std::size_t at) {
      while (next != leftOut.end() && *next < at) ++next;
      if (next == leftOut.end() || *next != at) found(number, static_cast<std::int64_t>(at));
    };
    if (oneByte) {
      NumberLinesByByte(text, lineBreak[0], kept);
    } else {
      NumberLinesBySearch(text, lineBreak, kept);
    }
  }, CountedBelow(text.size()));
}

std::int64_t FindNumberLine(const NumberLineIndex& index, std::uint64_t number, std::int64_t minDigitIndex) {
  if (number < index.GroupCount() && minDigitIndex <= kMaxCompactOffset) {
    const auto [first, last] = index.Group(static_cast<std::size_t>(number));
    const auto end = index.offsets.begin() + static_cast<std::ptrdiff_t>(last);
    const auto it = std::lower_bound(index.offsets.begin() + static_cast<std::ptrdiff_t>(first), end,
                                     static_cast<std::uint32_t>(std::max<std::int64_t>(minDigitIndex, 0)));
    if (it != end) return *it;
  }
  auto it = std::lower_bound(index.wide.begin(), index.wide.end(), NumberLine{number, minDigitIndex});
  if (it == index.wide.end() || it->first != number) return -1;
  return it->second;
}

namespace {

// The lines in the groups of the numbers from `n` on.
std::size_t GroupedLinesFrom(const NumberLineIndex& index, std::size_t n) {
  if (n >= index.GroupCount()) return 0;
  if (!index.firsts.empty()) return index.offsets.size() - index.firsts[n];
  return static_cast<std::size_t>(std::count_if(index.offsets.begin() + static_cast<std::ptrdiff_t>(n), index.offsets.end(),
                                                [](std::uint32_t at) { return at != kNoNumberLine; }));
}

}  // namespace

std::size_t NumberLineCount(const NumberLineIndex& index) { return GroupedLinesFrom(index, 0) + index.wide.size(); }

std::size_t NumberLinesAbove(const NumberLineIndex& index, std::uint64_t number) {
  std::size_t above = number < index.GroupCount() ? GroupedLinesFrom(index, static_cast<std::size_t>(number) + 1) : 0;
  for (const NumberLine& line : index.wide) above += line.first > number ? 1 : 0;
  return above;
}

std::uint64_t HighestLineNumber(const NumberLineIndex& index) {
  const std::uint64_t wide = index.wide.empty() ? 0 : index.wide.back().first;
  for (std::size_t n = index.GroupCount(); n-- > 0 && n > wide;) {
    const auto [first, end] = index.Group(n);
    if (end > first) return n;
  }
  return wide;
}

}  // namespace tw
