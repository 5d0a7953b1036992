#include "tests/reference/normalise_reference.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "conversion/normalise.h"
#include "text/text.h"

namespace tw::reference {
namespace {

// The accent rule's table, row by row: each byte of `bytes` becomes `base`.
struct AccentRow {
  const char* bytes;
  char base;
};

constexpr AccentRow kAccentRows[] = {
    {"\xC0\xC1\xC2\xC3\xC4\xC5", 'A'}, {"\xE0\xE1\xE2\xE3\xE4\xE5", 'a'}, {"\xC7", 'C'}, {"\xE7", 'c'},
    {"\xC8\xC9\xCA\xCB", 'E'},         {"\xE8\xE9\xEA\xEB", 'e'},         {"\xCC\xCD\xCE\xCF", 'I'},
    {"\xEC\xED\xEE\xEF", 'i'},         {"\xD1", 'N'},                     {"\xF1", 'n'},
    {"\xD2\xD3\xD4\xD5\xD6", 'O'},     {"\xF2\xF3\xF4\xF5\xF6", 'o'},     {"\xD9\xDA\xDB\xDC", 'U'},
    {"\xF9\xFA\xFB\xFC", 'u'},         {"\xDD\x9F", 'Y'},                 {"\xFD\xFF", 'y'},
    {"\x8A", 'S'},                     {"\x9A", 's'},                     {"\x8E", 'Z'},
    {"\x9E", 'z'},
};

// The base letter of an accented byte, or 0.
char AccentBase(char c) {
  for (const AccentRow& row : kAccentRows) {
    if (std::string_view(row.bytes).find(c) != std::string_view::npos) return row.base;
  }
  return 0;
}

// The two letters of a ligature, or an empty text.
std::string_view LigatureLetters(char c) {
  switch (static_cast<unsigned char>(c)) {
    case 0xC6: return "AE";
    case 0xE6: return "ae";
    case 0x8C: return "OE";
    case 0x9C: return "oe";
    default: return "";
  }
}

// The normal form of ReplaceUntilGone(text, `unit` twice, `unit`) for a
// one-byte unit: every run of `unit` becomes one.
std::string CollapseRuns(std::string_view text, char unit) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == unit && !out.empty() && out.back() == unit) continue;
    out.push_back(c);
  }
  return out;
}

// The normal form of ReplaceUntilGone(text, LF blank LF, LF).  The rewrite
// only ever creates a new match at the end of what is already written, so
// one pass with the output as a stack reaches the same fixed point.
std::string RemoveSingleBlankLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    std::size_t n = out.size();
    if (c == '\n' && n >= 2 && out[n - 1] == ' ' && out[n - 2] == '\n') {
      out.pop_back();  // "LF blank" + LF becomes LF
      continue;
    }
    out.push_back(c);
  }
  return out;
}

// The normal form of ReplaceUntilGone((max + 2) LFs, (max + 1) LFs): each run
// of LFs is cut to max + 1.  Written as a run-length pass so that a huge
// maximum never builds a huge pattern.
std::string LimitEmptyLines(std::string_view text, std::int64_t maxEmptyLines) {
  const std::int64_t keep = std::max<std::int64_t>(maxEmptyLines, 0) + 1;
  std::string out;
  out.reserve(text.size());
  std::int64_t run = 0;
  for (char c : text) {
    if (c == '\n') {
      if (++run > keep) continue;
    } else {
      run = 0;
    }
    out.push_back(c);
  }
  return out;
}

// No LF at the start, exactly one at the end.
std::string FrameWithOneLf(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && text[begin] == '\n') ++begin;
  while (end > begin && text[end - 1] == '\n') --end;
  std::string out(text.substr(begin, end - begin));
  out.push_back('\n');
  return out;
}

// Non-overlapping occurrences, counted as ReplaceAll would replace them.
std::size_t CountOccurrences(std::string_view text, std::string_view find) {
  if (find.empty()) return 0;
  std::size_t count = 0;
  for (std::size_t hit = FindText(text, find); hit != kNotFound; hit = FindText(text, find, hit + find.size())) {
    ++count;
  }
  return count;
}

void ApplyReplacements(std::string& text, const ReplacementTable& pairs, std::vector<std::string>* warnings) {
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const ReplacementPair& pair = pairs[i];
    if (pair.search.empty()) continue;
    std::size_t count = CountOccurrences(text, pair.search);
    if (count == 0) continue;
    if (pair.replacement.size() > pair.search.size()) {
      // A user pair may multiply the text; refuse it before building it.
      const std::size_t growth = pair.replacement.size() - pair.search.size();
      const std::size_t room = text.size() >= kMaxNormalisedText ? 0 : kMaxNormalisedText - text.size();
      if (count > room / growth) {
        if (warnings) {
          warnings->push_back("[!] Replacement pair " + NumberText(static_cast<std::int64_t>(i + 1)) +
                              " skipped: the text would grow beyond " +
                              NumberText(static_cast<std::int64_t>(kMaxNormalisedText)) + " bytes");
        }
        continue;
      }
    }
    text = ReplaceAll(text, pair.search, pair.replacement);
  }
}

}  // namespace

std::string FoldCharacters(std::string_view text, bool removeAccents, bool decomposeLigatures,
                           ProgressReporter* progress) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (removeAccents && AccentBase(c) != 0) {
      out.push_back(AccentBase(c));
    } else if (decomposeLigatures && !LigatureLetters(c).empty()) {
      out.append(LigatureLetters(c));
    } else {
      out.push_back(c);
    }
    if (progress) ReportProgress(*progress, i, text.size());
  }
  return out;
}

// Puts back SKILL and STAMINA words that the typesetting broke.  The words
// are matched in capitals, as gamebooks print them.
std::string RepairDetectionWords(std::string text, std::string_view skillWord, std::string_view staminaWord) {
  if (skillWord.empty() || staminaWord.empty()) return text;
  const std::string s = UpperText(skillWord);
  const std::string t = UpperText(staminaWord);
  text = ReplaceAll(text, s + t, s + " " + t);
  // A hyphen after the 1st to the last-but-two letter.
  for (const std::string* word : {&s, &t}) {
    for (std::size_t i = 1; i + 2 <= word->size(); ++i) {
      if (text.find('-') == std::string::npos) break;
      text = ReplaceAll(text, word->substr(0, i) + "-" + word->substr(i), *word);
    }
  }
  text = ReplaceAll(text, std::string(staminaWord) + " :", std::string(staminaWord) + ":");
  return ReplaceAll(text, std::string(skillWord) + " :", std::string(skillWord) + ":");
}

std::string NormaliseText(std::string_view text, const ConversionSettings& settings,
                          std::vector<std::string>* warnings) {
  std::string out = ReplaceAll(text, "\r\n", "\n");
  std::replace(out.begin(), out.end(), '\xA0', ' ');
  out = FrameWithOneLf(out);
  if (settings.tabsToSpaces) std::replace(out.begin(), out.end(), '\t', ' ');
  ApplyReplacements(out, settings.replacements, warnings);
  out = CollapseRuns(out, ' ');
  out = CollapseRuns(out, '\t');
  out = RemoveSingleBlankLines(out);
  out = LimitEmptyLines(out, settings.maxEmptyLines);
  out = RepairDetectionWords(out, settings.skillWord, settings.staminaWord);
  // Replacement pairs may have added LFs at either end; the later stages rely
  // on the frame.
  out = FrameWithOneLf(out);
  // Byte 255 opens an image block in the book file.
  std::replace(out.begin(), out.end(), '\xFF', 'y');
  return out;
}

}  // namespace tw::reference
