// An index of the "number lines" of a text: a line break, a decimal number
// without leading zeros, a line break.  The text is read as if a line break
// stood before its first byte, so a number on the very first line counts.
//
// Paragraph detection (line break LF) and the preview (line break CR LF)
// both look up "the first number line of n at or after a position"; the index
// answers that in logarithmic time, so a book with many missing numbers is
// not rescanned for each of them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace tw {

struct NumberLineIndex {
  // (number, 0-based index of the number's first digit), sorted.
  std::vector<std::pair<std::uint64_t, std::int64_t>> lines;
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
NumberLineIndex SortNumberLines(std::vector<std::pair<std::uint64_t, std::int64_t>> linesInTextOrder);

// The digit index of the first number line of `number` whose first digit is
// at or after `minDigitIndex`, or -1.
std::int64_t FindNumberLine(const NumberLineIndex& index, std::uint64_t number, std::int64_t minDigitIndex);

}  // namespace tw
