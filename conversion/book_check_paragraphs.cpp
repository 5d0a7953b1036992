// Paragraph checks: where the search for number lines went wrong.
#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

#include "conversion/book_check_book.h"
#include "conversion/marks.h"
#include "text/text.h"

namespace tw {
namespace {

bool IsLetter(char c) {
  auto b = static_cast<unsigned char>(c);
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 0xC0 || b == 0x8A || b == 0x8C || b == 0x8E ||
         b == 0x9A || b == 0x9C || b == 0x9E || b == 0x9F;
}

bool StartsWithWord(std::string_view upper, std::string_view word) {
  return upper.size() > word.size() && upper.substr(0, word.size()) == word && upper[word.size()] == ' ';
}

// What a near miss may have after its number: blanks, closing marks and one "." ":" or ")".
bool MayFollowNumber(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '*' || c == '_' || c == '.' || c == ':' || c == ')';
}

// Whether the last byte of a line that is not one of those is a digit.
bool EndsInDigit(std::string_view line) {
  std::size_t end = line.size();
  while (end > 0 && MayFollowNumber(line[end - 1])) --end;
  return end > 0 && IsDigit(line[end - 1]);
}

// A number line's number: digits only, the first not 0.
bool IsPlainNumber(std::string_view line) {
  return !line.empty() && line[0] != '0' && std::all_of(line.begin(), line.end(), IsDigit);
}

// The number a line seems to give as a paragraph number without being a
// number line: "12.", "12 ", " 12", "12:", "§12", "## 12", "**12**",
// "Section 12", "012".  None for a line that EndsInDigit refuses or that
// IsPlainNumber takes, which NearMisses passes over first: what may stand
// after the number here is what MayFollowNumber allows.
std::optional<std::int64_t> NearMissNumber(std::string_view line) {
  std::string_view s = line;
  auto trim = [&s] {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  };
  trim();
  while (!s.empty() && s.front() == '#') s.remove_prefix(1);
  for (std::string_view mark : {"**", "__", "*", "_"}) {
    if (s.size() > 2 * mark.size() && s.substr(0, mark.size()) == mark && s.substr(s.size() - mark.size()) == mark) {
      s = s.substr(mark.size(), s.size() - 2 * mark.size());
      break;
    }
  }
  trim();
  if (!s.empty() && s.front() == '\xA7') s.remove_prefix(1);  // §
  trim();
  constexpr std::string_view kWords[] = {"SECTION", "PARAGRAPH", "PARAGRAPHE"};
  constexpr std::size_t kLongestWord = std::ranges::max(kWords, {}, &std::string_view::size).size();
  // Only the start of the line can hold one of the words and the byte after it.
  const std::string upper = UpperText(s.substr(0, kLongestWord + 1));
  for (std::string_view word : kWords) {
    if (StartsWithWord(upper, word)) {
      s.remove_prefix(word.size());
      break;
    }
  }
  trim();
  if (!s.empty() && (s.back() == '.' || s.back() == ':' || s.back() == ')')) s.remove_suffix(1);
  if (s.empty() || s.size() > 6 || !std::all_of(s.begin(), s.end(), IsDigit)) return std::nullopt;
  if (s.size() == line.size()) {  // digits only: a number line unless it has leading zeros
    if (s[0] != '0') return std::nullopt;
  }
  std::int64_t value = NumberValue(s);
  if (value <= 0) return std::nullopt;
  return value;
}

struct ParagraphFacts {
  const CheckedBook& book;
  std::int64_t npar;
  std::vector<std::int64_t> missing;  // below NPAR, then NPAR + 1 and NPAR + 2

  bool IsMissing(std::int64_t m) const {
    if (m < 1) return false;
    if (m <= npar) return !book.table->found[static_cast<std::size_t>(m)];
    return m <= npar + 2;
  }
  std::size_t NormLineOf(std::size_t digitOffset) const { return NormLineOfMarked(book, digitOffset); }
};

// A line holding only a number right after a stat line: "SKILL:" then "7".
// The words are in capitals.
struct StatLineEnd {
  bool stat = false;
  const std::string* word = nullptr;  // the word whose score it lacks, when the line ends with one
};

StatLineEnd EndsLikeStatLine(std::string_view line, const std::string& skill, const std::string& stamina) {
  const std::string_view trimmed = TrimTrailingBlanks(line);
  // Only the end of a word or a ":" may end one: most lines are passed over by their last byte.
  const char last = trimmed.empty() ? '\0' : UpperByte(trimmed.back());
  if (last != ':' && (skill.empty() || last != skill.back()) && (stamina.empty() || last != stamina.back())) return {};
  const std::string upper = UpperText(trimmed);
  auto endsWith = [&upper](const std::string& w, std::size_t colon) {
    return !w.empty() && upper.size() >= w.size() + colon &&
           upper.compare(upper.size() - w.size() - colon, w.size(), w) == 0;
  };
  const std::size_t colon = !upper.empty() && upper.back() == ':' ? 1 : 0;
  if (endsWith(stamina, colon)) return {true, &stamina};
  if (endsWith(skill, colon)) return {true, &skill};
  if (colon == 0) return {};
  const bool namesStat = (!skill.empty() && upper.find(skill) != std::string::npos) ||
                         (!stamina.empty() && upper.find(stamina) != std::string::npos);
  return {namesStat || upper.size() <= 20, nullptr};
}

void SearchStopped(const ParagraphFacts& p, FindingList& findings) {
  const CheckedBook& book = p.book;
  const auto larger = static_cast<std::int64_t>(NumberLinesAbove(*book.numberLines, static_cast<std::uint64_t>(p.npar)));
  if (larger == 0) return;
  const std::int64_t a = p.npar + 1, b = p.npar + 2;
  std::size_t rawLine = p.npar > 0 ? RawLineOfMarked(book, NumberLineOffset(book, p.npar)) : 0;
  findings.push_back(FindingAt(
      book, rawLine, p.npar > 0 ? NumberText(p.npar) : "", Severity::Error, "search-stopped",
      "the paragraph search ended at " + NumberText(p.npar) + ": no line holding only " + NumberText(a) + " or " + NumberText(b) +
          " follows, so " + NumberText(larger) + " numbered line" + (larger == 1 ? " was" : "s were") +
          " left out of the book",
      "write " + NumberText(a) + " and " + NumberText(b) + " alone on their lines, after paragraph " + NumberText(p.npar)));
}

void TooMany(const ParagraphFacts& p, FindingList& findings) {
  if (p.npar <= kMaxParagraphs) return;
  const std::int64_t first = kMaxParagraphs + 1;
  std::size_t rawLine = p.book.table->found[static_cast<std::size_t>(first)]
                            ? RawLineOfMarked(p.book, NumberLineOffset(p.book, first))
                            : 0;
  findings.push_back(FindingAt(p.book, rawLine, NumberText(first), Severity::Error, "too-many-paragraphs",
                               "the book has " + NumberText(p.npar) + " paragraphs; a book file holds at most " +
                                   NumberText(kMaxParagraphs),
                               "split the book in two"));
}

// The finding of a number line that stands before its predecessor
// (`missing`) or repeats its number, at its raw line.
void ReportNumberLine(const ParagraphFacts& p, std::int64_t n, bool missing, std::size_t rawLine,
                      FindingList& findings) {
  const CheckedBook& book = p.book;
  const std::string digits = NumberText(n);
  if (missing) {
    // The search for n starts after the last paragraph found below it.
    auto after = std::upper_bound(book.starts.begin(), book.starts.end(), n,
                                  [](std::int64_t v, const auto& s) { return v < s.second; });
    const std::string before = after == book.starts.begin() ? "0" : NumberText(std::prev(after)->second);
    findings.push_back(FindingAt(book, rawLine, digits, Severity::Error, "paragraph-out-of-order",
                                 Joined({"paragraph ", digits, " stands before paragraph ", before,
                                         ", the last one found below it, so the search passes over it"}),
                                 Joined({"move paragraph ", digits, " after paragraph ", before})));
    return;
  }
  const std::size_t firstLine = RawLineOfMarked(book, NumberLineOffset(book, n)) + 1;
  findings.push_back(FindingAt(book, rawLine, digits, Severity::Warning, "paragraph-duplicate",
                               Joined({"a second line holding only ", digits, "; paragraph ", digits,
                                       " starts at line ", NumberText(static_cast<std::int64_t>(firstLine))})));
}

// Number lines of a missing paragraph stand before its predecessor; other
// lines of a found number repeat it.  A book of short lines may be little
// else than such lines, so each is only placed, going on from the place of
// the one before, and its finding made only when it would be listed.  The
// lines of a number come in the order of the text: once one is refused,
// the rest, no earlier in the raw file, are only counted.
void OrderAndDuplicates(const ParagraphFacts& p, FindingList& findings) {
  const CheckedBook& book = p.book;
  const FindingList::CodeHandle outOfOrder = findings.Handle("paragraph-out-of-order", Severity::Error);
  const FindingList::CodeHandle duplicate = findings.Handle("paragraph-duplicate", Severity::Warning);
  MarkedPlaceCursor places(book);
  const bool placesRise = RawLinesRise(book);
  struct {
    std::uint64_t number = 0;    // no number line holds 0
    std::size_t own = SIZE_MAX;  // the offset of its paragraph's own line
    std::int64_t lines = 0;      // counted since
  } refused;
  FindingList::CodeHandle refusedCode = duplicate;
  ForEachNumberLine(*book.numberLines, [&](std::uint64_t number, std::int64_t at) {
    const auto offset = static_cast<std::size_t>(at);
    if (number == refused.number) {
      refused.lines += offset != refused.own ? 1 : 0;
      return;
    }
    const auto n = static_cast<std::int64_t>(number);
    if (n > p.npar + 2) return;
    const bool missing = p.IsMissing(n);
    const std::size_t own = missing ? SIZE_MAX : NumberLineOffset(book, n);
    if (offset == own) return;  // the paragraph itself
    const FindingList::CodeHandle code = missing ? outOfOrder : duplicate;
    const std::size_t rawLine = places.RawLine(offset);
    if (WantsFindingOn(book, findings, code, rawLine)) {
      ReportNumberLine(p, n, missing, rawLine, findings);
    } else if (placesRise) {
      findings.Count(refusedCode, refused.lines);
      refused = {number, own, 0};
      refusedCode = code;
    }
  });
  findings.Count(refusedCode, refused.lines);
}

void StatLineNumbers(const ParagraphFacts& p, FindingList& findings) {
  const CheckedBook& book = p.book;
  const std::string skill = UpperText(book.settings->skillWord);
  const std::string stamina = UpperText(book.settings->staminaWord);
  // The paragraphs come in the order of the text, and so do the lines before them.
  MarkedPlaceCursor places(book);
  LineWalk lines(book.normLines);
  for (const auto& [offset, n] : book.starts) {
    const std::size_t normLine = places.NormLine(offset);
    if (normLine == 0) continue;
    const std::string_view before = normLine - 1 >= lines.Line() ? lines.On(normLine - 1) : book.normLines[normLine - 1];
    const StatLineEnd end = EndsLikeStatLine(before, skill, stamina);
    if (!end.stat) continue;
    const std::string digits = NumberText(n);
    const std::string example = end.word != nullptr ? *end.word : stamina;
    findings.push_back(FindingAt(book, RawLineOfNorm(book, normLine), digits, Severity::Warning, "stat-line-number",
                                 "the line holding only " + digits + " was taken as paragraph " + digits +
                                     ", but it follows a line that ends like a score",
                                 example.empty() ? "put the score on the line of its word"
                                                 : "put the score on the line of its word, as in " +
                                                       Quote(example + ": " + digits)));
  }
}

void NearMisses(const ParagraphFacts& p, FindingList& findings) {
  const CheckedBook& book = p.book;
  LineWalk lines(book.normLines);
  for (std::size_t i = 0; i < book.normLines.size(); ++i) {
    const std::string_view line = lines.Next();
    // Most lines end in no digit or are number lines, which are no near
    // misses: a book of short lines may be little else.
    if (!EndsInDigit(line) || IsPlainNumber(line)) continue;
    std::optional<std::int64_t> n = NearMissNumber(line);
    if (!n || !p.IsMissing(*n)) continue;
    const std::string digits = NumberText(*n);
    findings.push_back(FindingAt(book, RawLineOfNorm(book, i), digits, Severity::Error, "paragraph-near-miss",
                                 "paragraph " + digits + " is missing, and this line looks like its number: " +
                                     Quote(line),
                                 "write the number alone on its line, with nothing before or after it"));
  }
}

// A missing number that ends another line, between the paragraphs found
// around it: "au 84.10", "au 48).8", or "107287" where 107287 is no
// paragraph at all.
void GluedNumbers(const ParagraphFacts& p, FindingList& findings) {
  const CheckedBook& book = p.book;
  if (p.missing.empty()) return;
  const std::uint64_t highest = HighestLineNumber(*book.numberLines);
  // Each gap between found paragraphs is scanned once for the numbers missing in it.
  std::map<std::size_t, std::vector<std::int64_t>> gaps;  // first normalised line -> missing numbers
  std::map<std::size_t, std::size_t> gapEnds;
  for (std::int64_t m : p.missing) {
    auto after = std::upper_bound(book.starts.begin(), book.starts.end(), m,
                                  [](std::int64_t v, const auto& s) { return v < s.second; });
    std::size_t begin = after == book.starts.begin() ? 0 : p.NormLineOf(std::prev(after)->first) + 1;
    std::size_t end = after == book.starts.end() ? book.normLines.size() : p.NormLineOf(after->first);
    gaps[begin].push_back(m);
    gapEnds[begin] = end;
  }
  for (const auto& [begin, numbers] : gaps) {
    std::unordered_map<std::string, std::int64_t> wanted;
    for (std::int64_t m : numbers) wanted.emplace(NumberText(m), m);
    for (std::size_t i = begin; i < gapEnds[begin] && i < book.normLines.size(); ++i) {
      std::string_view line = TrimTrailingBlanks(book.normLines[i]);
      std::size_t digits = line.size();
      while (digits > 0 && IsDigit(line[digits - 1])) --digits;
      const std::size_t runLength = line.size() - digits;
      if (runLength == 0 || (digits == 0 && runLength == line.size())) continue;  // none, or a number line
      // "§12" is the paragraph written oddly, a near miss, not a number glued to a line.
      if (const std::optional<std::int64_t> n = NearMissNumber(line); n && p.IsMissing(*n)) continue;
      const char before = digits > 0 ? line[digits - 1] : ' ';
      for (std::size_t k = 1; k <= std::min<std::size_t>(runLength, 6); ++k) {
        auto it = wanted.find(std::string(line.substr(line.size() - k)));
        if (it == wanted.end() || line[line.size() - k] == '0') continue;
        const bool gluedToDigits = k < runLength && NumberValue(line.substr(digits)) > static_cast<std::int64_t>(highest);
        const bool gluedToMark = k == runLength && before != ' ' && before != kGotoMark && !IsLetter(before);
        if (!gluedToDigits && !gluedToMark) continue;
        const std::string& m = it->first;
        Finding f = FindingAt(book, RawLineOfNorm(book, i), "", Severity::Error, "paragraph-glued",
                              "paragraph " + m + " is missing, and its number ends this line: " + Quote(line),
                              "put a line break before " + m + " so that it stands alone on its line");
        std::string_view raw = book.rawLines[std::min(RawLineOfNorm(book, i), book.rawLines.size() - 1)];
        std::size_t at = raw.rfind(m);
        if (at != std::string_view::npos) f.column = static_cast<std::int64_t>(at) + 1;
        findings.push_back(std::move(f));
      }
    }
  }
}

}  // namespace

void CheckParagraphs(const CheckedBook& book, FindingList& findings) {
  ParagraphFacts p{book, book.npar, {}};
  for (std::int64_t n = 1; n <= book.npar; ++n) {
    if (!book.table->found[static_cast<std::size_t>(n)]) p.missing.push_back(n);
  }
  const bool stopped = HighestLineNumber(*book.numberLines) > static_cast<std::uint64_t>(book.npar);
  if (stopped) {
    p.missing.push_back(book.npar + 1);
    p.missing.push_back(book.npar + 2);
  }
  SearchStopped(p, findings);
  TooMany(p, findings);
  OrderAndDuplicates(p, findings);
  StatLineNumbers(p, findings);
  NearMisses(p, findings);
  GluedNumbers(p, findings);
}

}  // namespace tw
