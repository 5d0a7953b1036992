#include "text/outside_book.h"

#include <algorithm>
#include <cstdio>

#include "text/codepage.h"

namespace tw {
namespace {

// More than this many characters are counted, not shown.
constexpr std::size_t kCharactersNamed = 5;

struct Range {
  char32_t first, last;
};

// Blanks, controls, marks that combine with the character before them,
// format characters, selectors, and code points that are no character.
constexpr Range kUnseen[] = {
    {0x0000, 0x0020}, {0x007F, 0x00A0},   {0x00AD, 0x00AD},   {0x0300, 0x036F},   {0x0483, 0x0489},
    {0x0591, 0x05BD}, {0x061C, 0x061C},   {0x064B, 0x065F},   {0x1680, 0x1680},   {0x180B, 0x180F},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},   {0x2000, 0x200F},   {0x2028, 0x202F},   {0x205F, 0x206F},
    {0x20D0, 0x20FF}, {0x3000, 0x3000},   {0x3099, 0x309A},   {0xD800, 0xF8FF},   {0xFDD0, 0xFDEF},
    {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0xFFFE, 0xFFFF},
    {0xE0000, 0xE0FFF}, {0xF0000, 0xFFFFFFFF},
};

bool ShowsAsNothing(char32_t c) {
  if ((c & 0xFFFE) == 0xFFFE) return true;  // the last two code points of every plane
  for (const Range& r : kUnseen) {
    if (c >= r.first && c <= r.last) return true;
  }
  return false;
}

std::string CharacterName(char32_t c) {
  if (ShowsAsNothing(c)) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
    return hex;
  }
  return "\u201C" + WideToUtf8(std::u32string_view(&c, 1)) + "\u201D";
}

}  // namespace

std::string OutsideBookMessage(std::u32string_view characters) {
  std::string list;
  const std::size_t named = std::min(characters.size(), kCharactersNamed);
  const std::size_t items = named + (characters.size() > named ? 1 : 0);
  for (std::size_t i = 0; i < items; ++i) {
    if (i > 0) list += i + 1 == items ? " and " : ", ";
    list += i < named ? CharacterName(characters[i]) : std::to_string(characters.size() - named) + " more";
  }
  return list + (characters.size() == 1 ? " cannot be used: the book file has no such character."
                                        : " cannot be used: the book file has no such characters.");
}

}  // namespace tw
