// Text operations shared by every part of the program.
//
// Texts are byte strings in the Windows-1252 code page, compared byte for
// byte.  A "blank" is the character 32 only: trimming never removes tabs.
// Every function here is pure (ReplaceAllInPlace changes only the text it is
// handed), linear in the size of its input, and safe to call from any thread
// on texts that no other thread changes meanwhile.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tw {

inline constexpr std::size_t kNotFound = std::string_view::npos;

// Case-blind patterns up to this length are compared where they stand in the
// text; a longer one is searched in case-mapped copies of parts of it.
inline constexpr std::size_t kCaseBlindCompared = 32;

// Position of the first occurrence of `find` in `text` at or after `from`
// (0-based), or kNotFound.  Worst-case linear; an empty `find` is found at
// `from` when `from` <= text.size().
std::size_t FindText(std::string_view text, std::string_view find, std::size_t from = 0);

// Replaces every occurrence of `find`, scanning from the left; the scan
// resumes after each replaced occurrence, so occurrences never overlap and
// inserted text is not searched again.  An empty `find` changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);

// ReplaceAll done on `text` itself, giving the same bytes; returns the number
// of occurrences replaced.  Nothing is copied when `find` does not occur, and
// a replacement no longer than `find` needs no second buffer.  `find` and
// `replacement` must not point into `text`.
std::size_t ReplaceAllInPlace(std::string& text, std::string_view find, std::string_view replacement);

// ReplaceAll repeated while `find` still occurs.  Only meant for patterns
// where each pass shortens the text; it gives up (returning the last pass)
// when a pass changes nothing in length, so it always ends.
std::string ReplaceUntilGone(std::string_view text, std::string_view find, std::string_view replacement);

// Decimal digits, "-" before a negative number.
std::string NumberText(std::int64_t n);

// The text between double quotes, as messages name files and words.
std::string Quoted(std::string_view text);

// Leading blanks skipped, then an optional sign, digits, and an optional "."
// followed by digits (digits are needed before the point).  The value is
// rounded to the nearest integer, a half to the even neighbour, exactly on
// its decimal digits, and saturates at the 64-bit bounds.  No number gives 0.
std::int64_t NumberValue(std::string_view text);

// Windows-1252 case mapping of a-z, à-þ (except ÷/×), š, œ, ž, ÿ; every other
// byte is unchanged.
std::string UpperText(std::string_view text);
std::string LowerText(std::string_view text);
char UpperByte(char c);
char LowerByte(char c);

// FindText(UpperText(text), find, from) and FindText(LowerText(text), find,
// from), without the copy: `find` is compared as it is, so give it in
// capitals (or in small letters).  Worst-case linear in the size of the text
// times that of `find`, up to kCaseBlindCompared; a longer `find` is searched
// in mapped copies of growing windows of the text.  Either way a search costs
// about what it reads up to its place, so repeated searches stay linear.
std::size_t FindUpperText(std::string_view text, std::string_view find, std::size_t from = 0);
std::size_t FindLowerText(std::string_view text, std::string_view find, std::size_t from = 0);

// How FindCaseBlind looks for a pattern: worked out by PrepareUpperFind and
// PrepareLowerFind.  A caller may read the fold and want words to compare the
// pattern in place where it expects it (when foldsExactly and matchable).
struct CaseBlindPlan {
  std::size_t anchors[2] = {};  // offsets of the two least common bytes, looked for first
  unsigned char anchorFold[2] = {};
  unsigned char anchorWant[2] = {};
  // The pattern eight bytes a word: text bytes x match where (x | fold) == want.
  std::array<std::uint64_t, kCaseBlindCompared / 8> fold{};
  std::array<std::uint64_t, kCaseBlindCompared / 8> want{};
  bool foldsExactly = true;  // the words alone decide, with no look at the case table
  bool matchable = true;     // every byte of the pattern is one the mapping gives
};

// A case-blind pattern prepared once, for a caller that searches for it again
// and again: the preparation costs about as much as a short search.
// FindCaseBlind(text, PrepareUpperFind(find), from) gives FindUpperText(text,
// find, from), and PrepareLowerFind likewise gives FindLowerText.
struct CaseBlindPattern {
  std::string find;
  bool upper = true;
  CaseBlindPlan plan;
};
CaseBlindPattern PrepareUpperFind(std::string_view find);
CaseBlindPattern PrepareLowerFind(std::string_view find);
std::size_t FindCaseBlind(std::string_view text, const CaseBlindPattern& pattern, std::size_t from = 0);

// Blanks (32) removed from the start, the end, or both.
std::string_view TrimLeadingBlanks(std::string_view text);
std::string_view TrimTrailingBlanks(std::string_view text);
std::string_view TrimBlanks(std::string_view text);

std::size_t CountByte(std::string_view text, char c);

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace tw
