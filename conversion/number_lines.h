// An index of the "number lines" of a text: a line break, a decimal number
// without leading zeros, a line break.  The text is read as if a line break
// stood before its first byte, so a number on the very first line counts.
//
// Paragraph detection (line break LF) and the book check look up "the first
// number line of n at or after a position"; the index answers that in
// logarithmic time, so a book with many missing numbers is not rescanned for
// each of them.
//
// A book of very short lines may be little else than number lines, so the
// index keeps 4 bytes a line where it can: the numbers up to the count of
// number lines (all that a book's paragraphs can reach) are not stored but
// are the place of their group, and the digit offsets are 32-bit.  The rare
// larger numbers, and any line past 4 GiB, are kept whole beside them.  When
// no number stands on two lines, as in a book of paragraphs and nothing
// else, each group is one place: 4 bytes a number, with no group starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace tw {

// (number, 0-based index of the number's first digit).
using NumberLine = std::pair<std::uint64_t, std::int64_t>;

// A place of the groups of one line each that holds no line.
inline constexpr std::uint32_t kNoNumberLine = UINT32_MAX;

struct NumberLineIndex {
  // The lines of number n (n < firsts.size() - 1) have their digit offsets,
  // rising, in offsets[firsts[n]] .. offsets[firsts[n + 1] - 1].  Without
  // `firsts`, number n has the one line offsets[n], or none (kNoNumberLine).
  std::vector<std::uint32_t> firsts;
  std::vector<std::uint32_t> offsets;
  std::vector<NumberLine> wide;  // every other line, sorted

  // The numbers that have a group: 0 .. GroupCount() - 1.
  std::size_t GroupCount() const { return firsts.empty() ? offsets.size() : firsts.size() - 1; }
  // The places in `offsets` of number n's lines: [first, second).
  std::pair<std::size_t, std::size_t> Group(std::size_t n) const {
    if (!firsts.empty()) return {firsts[n], firsts[n + 1]};
    return {n, offsets[n] == kNoNumberLine ? n : n + 1};
  }
};

// `leftOut`: first-digit offsets, in text order, of lines that count as no
// number line (those the screen wrap made); each is passed over.
NumberLineIndex IndexNumberLines(std::string_view text, std::string_view lineBreak,
                                 std::span<const std::size_t> leftOut = {});

// True when `line` (without its line breaks) is a number line's number: up
// to 18 digits, the first not 0.  Sets `number` then.
bool ReadLineNumber(std::string_view line, std::uint64_t& number);

// The index of number lines collected in text order, for a caller that finds
// its lines while it builds the text.
NumberLineIndex SortNumberLines(std::span<const NumberLine> linesInTextOrder);

// The digit index of the first number line of `number` whose first digit is
// at or after `minDigitIndex`, or -1.
std::int64_t FindNumberLine(const NumberLineIndex& index, std::uint64_t number, std::int64_t minDigitIndex);

std::size_t NumberLineCount(const NumberLineIndex& index);
// The number lines whose number is above `number`.
std::size_t NumberLinesAbove(const NumberLineIndex& index, std::uint64_t number);
// The highest number of a number line, 0 when there is none.
std::uint64_t HighestLineNumber(const NumberLineIndex& index);

// Calls visit(number, digit offset) for every number line, by number, then
// position.
template <typename Visit>
void ForEachNumberLine(const NumberLineIndex& index, Visit&& visit) {
  auto wide = index.wide.begin();
  for (std::size_t n = 0; n < index.GroupCount(); ++n) {
    const auto [first, end] = index.Group(n);
    for (std::size_t k = first; k < end; ++k) visit(std::uint64_t{n}, std::int64_t{index.offsets[k]});
    for (; wide != index.wide.end() && wide->first == n; ++wide) visit(wide->first, wide->second);
  }
  for (; wide != index.wide.end(); ++wide) visit(wide->first, wide->second);
}

}  // namespace tw
