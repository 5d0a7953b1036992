// What an editor says when it refuses a change that would bring in
// characters the book file cannot hold (those without a Windows-1252 form),
// so both windows word the refusal the same.
//
// Texts are UTF-8.  Pure functions, any thread.
#pragma once

#include <string>
#include <string_view>

namespace tw {

// Names the characters (at least one) for a gamebook author:
// "“→” cannot be used: the book file has no such character."  A character
// that would show as nothing between quotes (a blank, a control, a
// combining mark, a format character) is named by its code point
// ("U+2009").  After five characters the rest are counted ("and 3 more").
std::string OutsideBookMessage(std::u32string_view characters);

// Whether OutsideBookMessage names the character by its code point.
bool NamedByCodePoint(char32_t c);

// The second line of the refusal: what became of the text.
inline constexpr std::string_view kTextKeptAsItWas = "The text was left as it was.";
inline constexpr std::string_view kCellNotSaved = "The cell was not saved.";

}  // namespace tw
