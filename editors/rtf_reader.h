// A reader for the RTF that MarkupToRtf writes: it turns the document into
// paragraphs of styled runs that a text view can show, and marks the web
// addresses in them as links.
//
// It knows the font and colour tables, \fN, \fsN, \cfN, \highlightN, \b, \i,
// \ul and their ends, groups (which restore the formatting on closing),
// \plain, \pard with \ql, \qc, \qr, \qj, \par, \line, \page, \tab, escaped
// backslashes and braces, \'hh bytes, \uN characters and a few named
// punctuation marks.  Everything else is skipped: unknown control words,
// ignorable destinations ({\*...}) and the groups of known destinations that
// hold no text of the body (style sheet, information, pictures...).  Reading
// stops where the outermost group closes.  No input is refused: truncated,
// unbalanced or random bytes give whatever text they hold.
//
// Texts are Windows-1252 bytes.  Pure functions, safe from any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

enum class RtfAlignment { kLeft, kCentre, kRight, kJustified };

// The font families of the font table (\fnil, \froman, \fswiss, \fmodern,
// \fscript, \fdecor, \ftech): what to fall back on when the font is missing.
enum class RtfFontFamily { kAny, kRoman, kSwiss, kModern, kScript, kDecorative, kTechnical };

struct RtfColour {
  int red = 0;
  int green = 0;
  int blue = 0;
  friend bool operator==(const RtfColour&, const RtfColour&) = default;
};

// Font names are cut after this many bytes: every run carries its font's
// name, so a longer one would make the document grow with the square of the
// input.  No font has a longer name.
constexpr std::size_t kMaxRtfFontName = 64;

struct RtfFont {
  // As the table writes it, without blanks at either end and cut after
  // kMaxRtfFontName bytes; empty for a number the table lacks.
  std::string name;
  RtfFontFamily family = RtfFontFamily::kAny;
  bool fixedPitch = false;  // \fprq1
  friend bool operator==(const RtfFont&, const RtfFont&) = default;
};

struct RtfRun {
  // Windows-1252 bytes: "\n" is a line break within the paragraph, "\t" a
  // tab, and the list-item mark (byte 7) reads as the bullet (byte 149).  No
  // other control byte appears.
  std::string text;
  RtfFont font;
  int halfPoints = 24;                 // the size, in half points
  std::optional<RtfColour> colour;     // none: the view's own text colour
  std::optional<RtfColour> highlight;  // none: no background of its own
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool link = false;  // part of a web address
};

struct RtfParagraph {
  RtfAlignment alignment = RtfAlignment::kLeft;
  bool pageBreakBefore = false;  // it follows a \page
  std::vector<RtfRun> runs;      // never empty runs; neighbours differ in format
};

struct RtfDocument {
  // Every paragraph that a \par or \page ended, then the unfinished last one
  // when it holds text.  An empty or text-less document has none.
  std::vector<RtfParagraph> paragraphs;
};

RtfDocument ReadRtf(std::string_view rtf);

// The text of a paragraph, its runs joined.
std::string ParagraphText(const RtfParagraph& paragraph);

struct TextRange {
  std::size_t start = 0;
  std::size_t size = 0;
  friend bool operator==(const TextRange&, const TextRange&) = default;
};

// The web addresses in a text, left to right: "http://", "https://",
// "ftp://", "file://", "mailto:" or "www." (letter case ignored) where no
// letter or digit stands before it, then everything up to a blank, a control
// byte, a non-breaking space or one of " < >.  Punctuation that ends a
// sentence is not part of the address: a final . , ; : ! ? ' and a final ) ]
// or } that closes nothing inside the address are left out.  A prefix with
// nothing after it is no address.
std::vector<TextRange> FindWebAddresses(std::string_view text);

}  // namespace tw
