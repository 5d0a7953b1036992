// The markup converter: turns a text written in a small bracket-tag markup
// into a complete RTF document, which is how the user manual gets its bold
// headings, bullets, colours, fonts and line breaks.
//
// Tags are fixed bracketed words found without regard to letter case, each
// kind replaced over the whole document before the next kind:
//   [*]                 list-item mark (exact bytes)
//   [FONT:x,size]       font letter C, T, A, L, G or O and a size of 7 to 72
//                       points; another size makes the tag disappear
//   [Black] ... [White] the 16 colours of MarkupColours(), as text colour
//   [B] [/B] [I] [/I] [U] [/U]
//   [H:colour] ... [/H] a group with that colour as background
//   [C] [R] [L] [J]     centred, right, left, justified paragraph
//   [EOL] [EOP] [NP]    line break, paragraph end, page break; [EO§] (byte
//                       167) is a second spelling of [EOP]
//
// Texts are Windows-1252 bytes both ways; bytes 128 and above pass through
// and the document declares that code page.  Backslashes and braces of the
// markup are escaped, so they show as typed, and the document's groups are
// always balanced: a [/H] that closes no open highlight is dropped and a
// highlight still open at the end is closed.  An unfinished [FONT: or [H:
// (no "]" after it) stays as text.  Any input gives a document; the
// functions are pure and safe to call from any thread.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tw {

struct MarkupColour {
  std::string_view name;      // as the markup writes it, letter case aside
  std::string_view rtfEntry;  // its colour-table entry, with the leading ";"
};

// The 16 colours; a colour's position is its number in the document
// (\cf<n>, \highlight<n>).  Entry 0 is the reader's automatic colour and is
// not written to the colour table.
const std::array<MarkupColour, 16>& MarkupColours();

// The fixed start of every document (712 bytes): font table, colour table and
// the initial colour 1, font 0 at 5.5 points.
std::string_view RtfHeader();

// The RTF font number of a [FONT:] letter: C 0, T 1, A 2, L 3, G 4, O 5,
// letter case ignored; any other byte gives 1.
int MarkupFontNumber(char letter);

// The whole document: header, converted markup, "} ".
std::string MarkupToRtf(std::string_view markup);

}  // namespace tw
