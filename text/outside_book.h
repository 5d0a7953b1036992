// What a gamebook author is told about characters that the book file cannot
// hold (those without a Windows-1252 form: arrows, thin spaces, emoji), in
// the editors and on the command line alike.  UTF-8 texts.
#pragma once

#include <string>
#include <string_view>

namespace tw {

// Names the characters (at least one):
// "“→” cannot be used: the book file has no such character."  A character
// that would show as nothing between quotes (a blank, a control, a lone
// accent, a joiner) is named by its code point ("U+2009"); past five
// characters the rest are counted.
std::string OutsideBookMessage(std::u32string_view characters);

// The second line of an editor's refusal: what became of the text.
inline constexpr std::string_view kTextKeptAsItWas = "The text was left as it was.";
inline constexpr std::string_view kCellNotSaved = "The cell was not saved.";

}  // namespace tw
