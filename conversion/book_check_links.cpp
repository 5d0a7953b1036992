// Link checks: where the goto marks lead, and the redirections that got none.
#include <algorithm>
#include <cstdint>

#include "conversion/book_check_book.h"
#include "conversion/marked_links.h"
#include "conversion/marks.h"
#include "conversion/one_line_text.h"
#include "text/files.h"
#include "text/text.h"

namespace tw {
namespace {

bool IsWordByte(char c) {
  auto b = static_cast<unsigned char>(c);
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 0xC0 || IsDigit(c);
}

// Words that stand between a delimiter and its number in "turn to paragraph 2".
bool IsNumberNoun(std::string_view word) {
  const std::string upper = UpperText(word);
  for (std::string_view noun : {"PARAGRAPH", "PARAGRAPHE", "SECTION", "CHAPTER", "CHAPITRE", "NUMBER", "NUMERO",
                                "NUM\xC9RO", "NO", "N\xB0"}) {
    if (upper == noun) return true;
  }
  return false;
}

bool IsMarkup(char c) { return c == '*' || c == '_' || c == '\xA7' || c == '#' || c == '[' || c == '(' || c == '`'; }

// After "w ": markup then a digit ("**§3**"), or a noun, a blank, maybe
// markup, then a digit ("paragraph 2").  The end of what was written, or 0.
std::size_t HiddenNumberEnd(std::string_view line, std::size_t from) {
  std::size_t i = from;
  while (i < line.size() && IsMarkup(line[i])) ++i;
  if (i > from && i < line.size() && IsDigit(line[i])) return i + 1;
  std::size_t wordEnd = from;
  while (wordEnd < line.size() && IsWordByte(line[wordEnd]) && !IsDigit(line[wordEnd])) ++wordEnd;
  if (wordEnd == from || wordEnd >= line.size() || !IsNumberNoun(line.substr(from, wordEnd - from))) return 0;
  i = wordEnd;
  if (i < line.size() && line[i] == '.') ++i;
  if (i >= line.size() || line[i] != ' ') return 0;
  ++i;
  while (i < line.size() && IsMarkup(line[i])) ++i;
  return i < line.size() && IsDigit(line[i]) ? i + 1 : 0;
}

// Each place where `word` starts a word of `line`.
template <typename Visit>
void ForEachWord(std::string_view line, std::string_view word, Visit visit) {
  for (std::size_t at = FindText(line, word); at != kNotFound; at = FindText(line, word, at + 1)) {
    if (at > 0 && IsWordByte(line[at - 1])) continue;
    visit(at);
  }
}

// The faults of line i that come of the delimiters on it.
void SplitAndHiddenLinksOn(const CheckedBook& book, std::size_t i, FindingList& findings) {
  const std::string_view line = book.normLines[i];
  for (const std::string& w : book.delimiters) {
    ForEachWord(line, w, [&](std::size_t at) {
      const std::size_t after = at + w.size();
      std::string_view rest = TrimTrailingBlanks(line.substr(after));
      if (rest.empty() && i + 1 < book.normLines.size() && !book.normLines[i + 1].empty() &&
          IsDigit(book.normLines[i + 1][0])) {
        findings.push_back(FindingAt(book, RawLineOfNorm(book, i), w, Severity::Warning, "link-split",
                                     "the delimiter " + Quote(w) + " ends the line and its number " +
                                         Quote(book.normLines[i + 1]) + " starts the next, so it is no link",
                                     "join the two lines", NearRawOffset(at)));
        return;
      }
      if (after >= line.size() || line[after] != ' ') return;
      const std::size_t end = HiddenNumberEnd(line, after + 1);
      if (end == 0) return;
      std::size_t digitsEnd = end;
      while (digitsEnd < line.size() && IsDigit(line[digitsEnd])) ++digitsEnd;
      std::size_t writtenEnd = digitsEnd;  // with the markup that closes the number
      while (writtenEnd < line.size() && (line[writtenEnd] == '*' || line[writtenEnd] == '_' ||
                                          line[writtenEnd] == ']' || line[writtenEnd] == ')' ||
                                          line[writtenEnd] == '`')) {
        ++writtenEnd;
      }
      std::string_view written = line.substr(at, writtenEnd - at);
      findings.push_back(FindingAt(book, RawLineOfNorm(book, i), w, Severity::Warning, "link-not-detected",
                                   Quote(written) + " is no link: the number must follow " + Quote(w) +
                                       " directly or after one blank",
                                   "write " + Quote(w + " " + std::string(line.substr(end - 1, digitsEnd - end + 1))),
                                   NearRawOffset(at)));
    });
  }
}

// Only the lines that hold a delimiter are read: each delimiter is looked
// for through the whole text, as a book of very many short lines may hold
// few of them, and the lines are met in order.
void SplitAndHiddenLinks(const CheckedBook& book, FindingList& findings) {
  const std::string_view text = book.normalised;
  std::vector<std::size_t> next;  // the next place of each delimiter
  for (const std::string& w : book.delimiters) next.push_back(FindText(text, w));
  LineCursor lines(book.normLines);
  for (;;) {
    const std::size_t at = next.empty() ? kNotFound : *std::min_element(next.begin(), next.end());
    if (at >= text.size()) return;
    SplitAndHiddenLinksOn(book, lines.LineOf(at), findings);
    const std::size_t lf = text.find('\n', at);
    if (lf == std::string_view::npos) return;
    for (std::size_t k = 0; k < next.size(); ++k) {
      if (next[k] <= lf) next[k] = FindText(text, book.delimiters[k], lf + 1);
    }
  }
}

// Whether one of the delimiters, as written, ends at `end` of the text.
bool DelimiterEndsAt(const CheckedBook& book, std::string_view text, std::size_t end) {
  return std::any_of(book.delimiters.begin(), book.delimiters.end(), [&](const std::string& d) {
    return !d.empty() && d.size() <= end && text.compare(end - d.size(), d.size(), d) == 0;
  });
}

// A delimiter written in other letters, "Turn to 3" for "turn to", gives
// no link: the goto marks look for the words exactly as they are given.
void LinksInOtherLetters(const CheckedBook& book, FindingList& findings) {
  const std::string_view text = book.normalised;
  const FindingList::CodeHandle code = findings.Handle("link-not-detected", Severity::Warning);
  for (const std::string& w : book.delimiters) {
    if (w.empty() || UpperText(w) == LowerText(w)) continue;  // no letters, so no other letters
    const CaseBlindPattern pattern = PrepareUpperFind(UpperText(w));
    for (std::size_t at = FindCaseBlind(text, pattern); at != kNotFound; at = FindCaseBlind(text, pattern, at + 1)) {
      const std::size_t end = at + w.size();
      const std::size_t digit = end < text.size() && text[end] == ' ' ? end + 1 : end;
      if (digit >= text.size() || !IsDigit(text[digit]) || (at > 0 && IsWordByte(text[at - 1]))) continue;
      if (DelimiterEndsAt(book, text, end)) continue;  // a link after all
      const std::size_t line = book.normLines.LineOf(at);
      const std::size_t rawLine = RawLineOfNorm(book, line);
      if (!WantsFindingOn(book, findings, code, rawLine)) continue;
      std::size_t digitsEnd = digit;
      while (digitsEnd < text.size() && IsDigit(text[digitsEnd])) ++digitsEnd;
      const std::string_view written = text.substr(at, w.size());
      findings.push_back(FindingAt(book, rawLine, written, Severity::Warning, "link-not-detected",
                                   Quote(text.substr(at, digitsEnd - at)) + " is no link: the delimiter " + Quote(w) +
                                       " is written in other letters",
                                   "write " + Quote(w + " " + std::string(text.substr(digit, digitsEnd - digit))) +
                                       ", or add " + Quote(written) + " to the delimiters",
                                   NearRawOffset(at - book.normLines.Start(line))));
    }
  }
}

std::string LanguageOf(const ConversionSettings& s) {
  std::string base = BaseName(s.languageFile);
  std::size_t underscore = base.rfind('_');
  return underscore == std::string::npos ? base : base.substr(underscore + 1);
}

}  // namespace

void CheckLinks(const CheckedBook& book, FindingList& findings) {
  const std::int64_t npar = book.npar;
  std::vector<bool> linked(static_cast<std::size_t>(npar) + 2, false);
  std::vector<bool> wayOn(static_cast<std::size_t>(npar) + 2, false);
  std::int64_t links = 0;
  const std::string_view text = book.formatted.substr(0, book.markedSize);
  const std::string nparText = NumberText(npar);
  // A book whose search found no paragraph has no range to name.
  const std::string outOfRangeReason = npar > 0 ? ", but the paragraphs run from 1 to " + nparText
                                                : ", but the book has no numbered paragraph";
  const std::string outOfRangeHint = npar > 0 ? "check the number, or the paragraphs after " + nparText
                                              : "write each paragraph's number alone on its line";
  // The links come in the order of the text, so their paragraphs are
  // followed forward rather than searched for.  Links of one line are
  // met in order: each is looked for in the raw line after the one before,
  // so a line of many links costs no more than its length.
  std::size_t cursorLine = SIZE_MAX, cursor = 0;
  MarkedPlaceCursor places(book);
  const FindingList::CodeHandle outOfRangeCode = findings.Handle("link-out-of-range", Severity::Error);
  const FindingList::CodeHandle missingCode = findings.Handle("link-to-missing", Severity::Error);
  auto reportBroken = [&](std::size_t at, std::string_view digits, bool outOfRange) {
    const std::size_t rawLine = places.RawLine(at);
    if (rawLine != cursorLine) {
      cursorLine = rawLine;
      cursor = 0;
    }
    const char* code = outOfRange ? "link-out-of-range" : "link-to-missing";
    if (!WantsFindingOn(book, findings, outOfRange ? outOfRangeCode : missingCode, rawLine)) return;
    Finding f = outOfRange
                    ? FindingAt(book, rawLine, digits, Severity::Error, code,
                                Joined({"link to ", digits, outOfRangeReason}),
                                outOfRangeHint, cursor)
                    : FindingAt(book, rawLine, digits, Severity::Error, code,
                                Joined({"link to paragraph ", digits, ", which the book does not have"}),
                                Joined({"see the findings about paragraph ", digits, ", or write it"}), cursor);
    cursor = static_cast<std::size_t>(f.column - 1) + digits.size();
    findings.push_back(std::move(f));
  };
  std::size_t nextStart = 0;  // the first found paragraph after the link
  ForEachMarkedLink(text, [&](const MarkedLink& link) {
    const auto [at, digits, target] = link;
    ++links;
    while (nextStart < book.starts.size() && book.starts[nextStart].first <= at) ++nextStart;
    const std::int64_t holder = nextStart == 0 ? 0 : book.starts[nextStart - 1].second;
    wayOn[static_cast<std::size_t>(holder)] = true;
    if (target < 1 || target > npar) {
      reportBroken(at, digits, true);
    } else if (!book.table->found[static_cast<std::size_t>(target)]) {
      reportBroken(at, digits, false);
    } else {
      linked[static_cast<std::size_t>(target)] = true;
    }
  });
  SplitAndHiddenLinks(book, findings);
  LinksInOtherLetters(book, findings);

  if (links == 0) {
    if (npar >= 2) {
      const ConversionSettings& s = *book.settings;
      Finding f;
      f.severity = Severity::Error;
      f.code = "no-links";
      f.message = "no link in " + NumberText(npar) + " paragraphs: no delimiter word " + Quote(s.delimiters) +
                  " is followed by a number";
      // The language is named after its file, whose name is the file system's, not Windows-1252.
      f.hint = "the words come from the language " + QuotedOneLine(LanguageOf(s)) +
               "; for a book in another language choose its language (" + s.hintTerms.language +
               ") or give the words that come before paragraph numbers (" + s.hintTerms.delimiters + ")";
      findings.push_back(std::move(f));
    }
    return;
  }
  for (const auto& [offset, n] : book.starts) {
    const std::size_t rawLine = RawLineOfMarked(book, offset);
    const std::string digits = NumberText(n);
    if (n > 1 && !linked[static_cast<std::size_t>(n)]) {
      findings.push_back(FindingAt(book, rawLine, digits, Severity::Note, "unreachable",
                                   "no link leads to paragraph " + digits));
    }
    if (!wayOn[static_cast<std::size_t>(n)]) {
      findings.push_back(FindingAt(book, rawLine, digits, Severity::Note, "dead-end",
                                   "paragraph " + digits + " has no link onwards"));
    }
  }
}

}  // namespace tw
