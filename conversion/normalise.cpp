#include "conversion/normalise.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "text/text.h"

namespace tw {
namespace {

// Windows-1252 bytes whose canonical decomposition is a base letter and one
// combining mark: the base letter, or 0 when the byte has none.
constexpr std::array<char, 256> MakeAccentTable() {
  std::array<char, 256> t{};
  auto range = [&t](int from, int to, char base) {
    for (int b = from; b <= to; ++b) t[static_cast<std::size_t>(b)] = base;
  };
  range(192, 197, 'A');
  range(224, 229, 'a');
  range(199, 199, 'C');
  range(231, 231, 'c');
  range(200, 203, 'E');
  range(232, 235, 'e');
  range(204, 207, 'I');
  range(236, 239, 'i');
  range(209, 209, 'N');
  range(241, 241, 'n');
  range(210, 214, 'O');
  range(242, 246, 'o');
  range(217, 220, 'U');
  range(249, 252, 'u');
  range(221, 221, 'Y');
  range(159, 159, 'Y');
  range(253, 253, 'y');
  range(255, 255, 'y');
  range(138, 138, 'S');
  range(154, 154, 's');
  range(142, 142, 'Z');
  range(158, 158, 'z');
  return t;
}

constexpr std::array<char, 256> kAccentBase = MakeAccentTable();

// The two letters of a ligature, or nullptr.
const char* LigatureLetters(unsigned char b) {
  switch (b) {
    case 198: return "AE";
    case 230: return "ae";
    case 140: return "OE";
    case 156: return "oe";
    default: return nullptr;
  }
}

// The bytes that the run filters look at; every other byte goes through.
constexpr std::array<bool, 256> MakeRunBytes() {
  std::array<bool, 256> t{};
  t[' '] = true;
  t['\t'] = true;
  t['\n'] = true;
  return t;
}

constexpr std::array<bool, 256> kRunByte = MakeRunBytes();

// Whether any of the eight bytes at `at` is a blank, a tab or an LF.
bool HasRunByte(const char* at) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  auto hasZero = [](std::uint64_t v) { return ((v - kOnes) & ~v & kHigh) != 0; };
  return hasZero(word ^ (kOnes * ' ')) || hasZero(word ^ (kOnes * '\t')) || hasZero(word ^ (kOnes * '\n'));
}

// Steps that only ever shorten runs, done in one pass over the text: each
// is a small streaming filter feeding the next, in the order of the
// repeated replacements they stand for:
//   runs of blanks become one blank      (ReplaceUntilGone "  " -> " ")
//   runs of tabs become one tab          (ReplaceUntilGone TAB TAB -> TAB)
//   LF blank LF becomes LF               (ReplaceUntilGone, which only ever
//                                         joins at the end of what is written,
//                                         so holding back one blank is enough)
//   runs of LFs are cut to max + 1       (ReplaceUntilGone (max+2) LFs ->
//                                         (max+1) LFs; a huge max builds no
//                                         huge pattern)
//
// The filters never write more bytes than they have read, so they work on
// the text where it lies.
void TidyRuns(std::string& text, std::int64_t maxEmptyLines) {
  const std::int64_t keepLfs = std::max<std::int64_t>(maxEmptyLines, 0) + 1;
  char* out = text.data();
  std::size_t written = 0;
  char lastIn = '\0';          // last byte let through the blank and tab filters
  bool afterLf = false;        // the blank-line filter last let through an LF
  bool heldBlank = false;      // a blank right after an LF, not yet let through
  std::int64_t lfRun = 0;      // LFs at the end of what is written

  auto emit = [&](char c) {  // the empty-line limit
    if (c == '\n') {
      if (++lfRun > keepLfs) return;
    } else {
      lfRun = 0;
    }
    out[written++] = c;
  };
  auto blankLines = [&](char c) {
    if (heldBlank) {
      heldBlank = false;
      if (c == '\n') return;  // LF blank LF: the first LF stands for all three
      emit(' ');
      afterLf = false;
    }
    if (c == ' ' && afterLf) {
      heldBlank = true;
      return;
    }
    afterLf = c == '\n';
    emit(c);
  };
  const std::size_t length = text.size();
  for (std::size_t i = 0; i < length;) {
    if (!heldBlank && !kRunByte[static_cast<unsigned char>(out[i])]) {
      // A run of other bytes passes every filter unchanged: move it whole.
      std::size_t end = i + 1;
      while (end + 8 <= length && !HasRunByte(out + end)) end += 8;
      while (end < length && !kRunByte[static_cast<unsigned char>(out[end])]) ++end;
      if (written != i) std::memmove(out + written, out + i, end - i);
      written += end - i;
      lastIn = out[written - 1];
      afterLf = false;
      lfRun = 0;
      i = end;
      continue;
    }
    const char c = out[i++];
    if ((c == ' ' || c == '\t') && c == lastIn) continue;
    lastIn = c;
    blankLines(c);
  }
  if (heldBlank) emit(' ');
  text.resize(written);
}

// No LF at the start, exactly one at the end.
void FrameWithOneLf(std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == '\n') --end;
  std::size_t begin = 0;
  while (begin < end && text[begin] == '\n') ++begin;
  text.resize(end);
  text.erase(0, begin);
  text.push_back('\n');
}

// The raw text with CR LF as LF and non-breaking spaces (and tabs, when
// asked) as blanks.  Tabs and non-breaking spaces become blanks before or
// after the frame alike: neither is an LF.
std::string PlainLineBreaks(std::string_view text, bool tabsToSpaces) {
  std::string out(text);
  ReplaceAllInPlace(out, "\r\n", "\n");
  ReplaceAllInPlace(out, "\xA0", " ");
  if (tabsToSpaces) ReplaceAllInPlace(out, "\t", " ");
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
    if (pair.replacement.size() > pair.search.size()) {
      const std::size_t count = CountOccurrences(text, pair.search);
      if (count == 0) continue;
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
    ReplaceAllInPlace(text, pair.search, pair.replacement);
  }
}

// Puts back SKILL and STAMINA words that the typesetting broke.  The words
// are matched in capitals, as gamebooks print them.
void RepairDetectionWords(std::string& text, std::string_view skillWord, std::string_view staminaWord) {
  if (skillWord.empty() || staminaWord.empty()) return;
  const std::string s = UpperText(skillWord);
  const std::string t = UpperText(staminaWord);
  ReplaceAllInPlace(text, s + t, s + " " + t);
  // A hyphen after the 1st to the last-but-two letter.
  for (const std::string* word : {&s, &t}) {
    for (std::size_t i = 1; i + 2 <= word->size(); ++i) {
      if (text.find('-') == std::string::npos) break;
      ReplaceAllInPlace(text, word->substr(0, i) + "-" + word->substr(i), *word);
    }
  }
  ReplaceAllInPlace(text, std::string(staminaWord) + " :", std::string(staminaWord) + ":");
  ReplaceAllInPlace(text, std::string(skillWord) + " :", std::string(skillWord) + ":");
}

constexpr std::uint64_t kHighBits = 0x8080808080808080u;

std::uint64_t LoadWord(const unsigned char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

}  // namespace

std::string FoldCharacters(std::string_view text, bool removeAccents, bool decomposeLigatures,
                           ProgressReporter* progress) {
  // What each byte becomes: one or two bytes.
  std::array<char, 512> to{};
  std::array<unsigned char, 256> width{};
  for (int b = 0; b < 256; ++b) {
    const auto u = static_cast<std::size_t>(b);
    const char* ligature = nullptr;
    width[u] = 1;
    if (removeAccents && kAccentBase[u] != 0) {
      to[2 * u] = kAccentBase[u];
    } else if (decomposeLigatures && (ligature = LigatureLetters(static_cast<unsigned char>(b))) != nullptr) {
      to[2 * u] = ligature[0];
      to[2 * u + 1] = ligature[1];
      width[u] = 2;
    } else {
      to[2 * u] = static_cast<char>(b);
    }
  }
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t length = text.size();
  std::size_t size = length;
  for (std::size_t i = 0; i < length; ++i) size += width[in[i]] - 1u;
  std::string out(size, '\0');
  char* o = out.data();
  std::uint64_t nextCheck = 0;
  for (std::size_t i = 0; i < length;) {
    // Bytes up to the next progress check go without one.
    const std::size_t stop = progress ? std::min<std::uint64_t>(std::max<std::uint64_t>(nextCheck, i), length - 1) + 1
                                      : length;
    for (; i < stop; ++i) {
      // Bytes below 128 never fold: eight at a time while they last.
      while (i + 8 <= stop && (LoadWord(in + i) & kHighBits) == 0) {
        std::memcpy(o, in + i, 8);
        o += 8;
        i += 8;
      }
      if (i == stop) break;
      const std::size_t u = in[i];
      o[0] = to[2 * u];
      // Zero when the width is 1: the next byte overwrites it, and after the
      // last byte it lands on the string's terminating null.
      o[1] = to[2 * u + 1];
      o += width[u];
    }
    if (progress && i - 1 >= nextCheck) {
      ReportProgress(*progress, i - 1, length);
      nextCheck = NextProgressCheck(*progress, length);
    }
  }
  return out;
}

std::string NormaliseText(std::string_view text, const ConversionSettings& settings,
                          std::vector<std::string>* warnings) {
  std::string out = PlainLineBreaks(text, settings.tabsToSpaces);
  FrameWithOneLf(out);
  ApplyReplacements(out, settings.replacements, warnings);
  TidyRuns(out, settings.maxEmptyLines);
  RepairDetectionWords(out, settings.skillWord, settings.staminaWord);
  // Replacement pairs may have added LFs at either end; the later stages rely
  // on the frame.
  FrameWithOneLf(out);
  // Byte 255 opens an image block in the book file.
  ReplaceAllInPlace(out, "\xFF", "y");
  return out;
}

std::vector<std::size_t> NormalisedLineOrigins(std::string_view text, std::string_view normalised,
                                               const ConversionSettings& settings) {
  std::vector<std::string_view> source;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t lf = text.find('\n', start);
    std::size_t end = lf == std::string_view::npos ? text.size() : lf;
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // CR LF is one line break
    source.push_back(line);
    if (lf == std::string_view::npos) break;
    start = lf + 1;
  }
  // Each source line as normalisation leaves it when it stands alone, made
  // only for lines that normalisation changes or drops.
  std::vector<std::string> alone(source.size());
  std::vector<bool> made(source.size(), false);
  auto matches = [&](std::size_t i, std::string_view line) {
    if (source[i] == line) return true;
    if (!made[i]) {
      alone[i] = NormaliseText(source[i], settings);
      alone[i].pop_back();  // its closing LF
      made[i] = true;
    }
    return alone[i] == line;
  };
  // A bounded look-ahead keeps the matching linear when lines differ.
  constexpr std::size_t kLookAhead = 64;
  std::vector<std::size_t> origins;
  std::size_t next = 0;
  for (std::size_t start = 0; start < normalised.size();) {
    std::size_t lf = normalised.find('\n', start);
    std::size_t end = lf == std::string_view::npos ? normalised.size() : lf;
    std::string_view line = normalised.substr(start, end - start);
    std::size_t match = next;
    while (match < source.size() && match < next + kLookAhead && !matches(match, line)) ++match;
    if (match >= source.size() || match >= next + kLookAhead) match = std::min(next, source.size() - 1);
    origins.push_back(match);
    next = match + 1;
    if (lf == std::string_view::npos) break;
    start = lf + 1;
  }
  return origins;
}

}  // namespace tw
