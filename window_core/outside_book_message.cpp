/*
 * Builds the sentence that refuses unsupported characters. Each of the first few is named, either
 * quoted or by code point as NamedByCodePoint decides, the rest become a count, and the pieces are
 * joined into one list.
 */
#include "window_core/outside_book_message.h"

#include <cstdio>
#include <vector>

#include "text/codepage.h"

namespace tw {
namespace {

// More than this many characters are counted, not shown.
constexpr std::size_t kCharactersNamed = 5;

// Both ends are inclusive, so a single character is a range with first equal to last.
struct Range {
  char32_t first, last;
};

// Blanks, controls, combining marks, format characters, variation selectors,
// surrogates and private use: nothing a reader could see between quotes.
constexpr Range kInvisible[] = {
    {0x0000, 0x0020}, {0x007F, 0x00A0}, {0x00AD, 0x00AD}, {0x0300, 0x036F}, {0x0483, 0x0489},
    {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x061C, 0x061C}, {0x064B, 0x065F}, {0x115F, 0x1160},
    {0x1680, 0x1680}, {0x180B, 0x180F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x2000, 0x200F},
    {0x2028, 0x202F}, {0x205F, 0x206F}, {0x20D0, 0x20FF}, {0x3000, 0x3000}, {0x3164, 0x3164},
    {0xD800, 0xF8FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0},
    {0xFFF0, 0xFFFB}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF}, {0xF0000, 0x10FFFF},
};

std::string CodePoint(char32_t c) {
  char buffer[16];
  // Pads to at least four hex digits, so 0x2009 gives "U+2009"; even eight digits fit the buffer.
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

std::string CharacterName(char32_t c) {
  if (NamedByCodePoint(c)) return CodePoint(c);
  return "\u201C" + WideToUtf8(std::u32string_view(&c, 1)) + "\u201D";
}

}  // namespace

bool NamedByCodePoint(char32_t c) {
  for (const Range& range : kInvisible) {
    if (c >= range.first && c <= range.last) return true;
  }
  // Values above the last Unicode code point have no character to quote.
  return c > 0x10FFFF;
}

std::string OutsideBookMessage(std::u32string_view characters) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < characters.size() && i < kCharactersNamed; ++i) {
    names.push_back(CharacterName(characters[i]));
  }
  // The count is one more list entry, so eight characters end in "and 3 more".
  if (characters.size() > kCharactersNamed) names.push_back(std::to_string(characters.size() - kCharactersNamed) + " more");

  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Just the last entry gets " and "; a single name gets no separator.
    if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
    list += names[i];
  }
  return list + (characters.size() == 1 ? " cannot be used: the book file has no such character."
                                        : " cannot be used: the book file has no such characters.");
}

}  // namespace tw
