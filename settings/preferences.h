// The preferences file: the user's choices remembered from one run to the
// next, and the results of the last conversion brought back with them.
//
// The file is a profile file with one section "Pref" and eight keys, and a
// ninth for a book read as Windows-1252.  Texts
// are Windows-1252, except `input`, which holds the path's file-system bytes
// as they are.  A missing file, section or key gives that key's default; no
// value is longer than 259 characters.  Loading never fails and saving fails
// only as a value.  The functions keep no state: call them from any thread,
// as long as no other thread writes the same files meanwhile.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// The book code and the long title of a first start, and of a conversion
// that is given none.
inline constexpr std::string_view kDefaultBookCode = "DF01";
inline constexpr std::string_view kDefaultLongTitle = "Le Sorcier de la montagne de Feu";

struct Preferences {
  std::string input;                              // the raw gamebook's path ("" = none)
  std::string output{kDefaultBookCode};           // book code
  std::string language = "FR";                    // always exactly two characters
  std::string title{kDefaultLongTitle};
  std::int32_t ligatures = 1, accents = 1, tabs = 1, emptylines = 0;
  // The raw gamebook that the user chose to read as Windows-1252 text ("" =
  // none): key "ansi", written only once it has been set, so that the files
  // of users who never need it keep their eight keys.
  std::string windows1252Input;
};

// The language code as its fixed field of two characters: the first two of
// the text, or the text completed with blanks.
std::string LanguageCodeField(std::string_view text);

// True when the code is empty once its surrounding blanks are removed.
bool IsBlankLanguageCode(std::string_view code);

// A number as the preferences file and the window's number field read it:
// the leading decimal number, rounded half to even, 0 when there is none,
// kept within 32 bits.
std::int32_t PreferenceInteger(std::string_view text);

// The preferences of the file at `path`.  An input path that names nothing
// becomes empty; a blank language code becomes "EN"; numbers are read as
// decimals rounded to the nearest integer (a half to even), text without a
// number as 0, and kept within 32 bits.
Preferences LoadPreferences(const std::string& path);

// Writes the eight keys in their order (input, output, language, title,
// ligatures, accents, tabs, emptylines) in one atomic write, leaving any other
// line of the file as it was.  The language is written as its two-character
// field, blanks included.  Creates no folder.
bool SavePreferences(const std::string& path, const Preferences& prefs, std::string* error = nullptr);

// The output of the last conversion of the remembered book: the book file's
// bytes, the constants file's text and the table of contents read from the
// start of the book file.
struct LastResults {
  std::string ldvBytes;
  std::string cppText;
  std::vector<std::int64_t> toc;
};

// Reads them from the input's folder, stopping at the first missing piece and
// keeping what came before it: no input, then no book file (its name matched
// without regard to letter case), then no constants file, then no
// "#define NPAR " line.  The table gets NPAR + 2 entries, each the 24-bit
// big-endian number at 3 * i of the book file, a byte beyond its end counting
// as -1.  An NPAR beyond what a book file can hold is cut to that size.
LastResults RestoreLastResults(const Preferences& prefs);

}  // namespace tw
