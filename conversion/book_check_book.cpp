#include "conversion/book_check_book.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <iterator>
#include <utility>

#include "conversion/fight_marks.h"
#include "conversion/goto_marks.h"
#include "conversion/luck_marks.h"
#include "conversion/one_line_text.h"
#include "conversion/screen_format.h"
#include "text/byte_bits.h"
#include "text/codepage.h"
#include "text/text.h"

namespace tw {

std::string_view SparseLineIndex::operator[](std::size_t i) const {
  if (i >= count) return {};
  thread_local struct {
    std::uint64_t index = 0;
    std::size_t line = 0;
    std::string_view text;
  } last;
  if (last.index == id && last.line == i) return last.text;
  auto kept = std::upper_bound(starts.begin(), starts.end(), i,
                               [](std::size_t line, const Start& s) { return line < s.line; });
  std::size_t start = std::prev(kept)->offset;
  for (std::size_t k = i - std::prev(kept)->line; k > 0; --k) start = text.find('\n', start) + 1;
  const std::size_t lf = text.find('\n', start);
  last = {id, i, text.substr(start, (lf == std::string_view::npos ? text.size() : lf) - start)};
  return last.text;
}

SparseLineIndex IndexLinesSparsely(std::string_view text) {
  static std::atomic<std::uint64_t> made{0};
  SparseLineIndex index;
  index.text = text;
  index.id = ++made;
  std::size_t start = 0;  // of line index.count
  auto lineStarts = [&index, &start] {
    const bool due = index.starts.empty() || index.count - index.starts.back().line >= SparseLineIndex::kEveryLines ||
                     start - index.starts.back().offset >= SparseLineIndex::kEveryBytes;
    if (due) index.starts.push_back({index.count, start});
    ++index.count;
  };
  // The LFs of a block of 64 bytes at once: when none of the lines they end
  // can be due, they are only counted.
  constexpr std::size_t kBlock = ByteBlocks::kBlock;
  ByteBlocks blocks(text, '\n');
  std::size_t at = 0;
  for (std::uint64_t lfs = 0; blocks.Next(at, lfs);) {
    const auto ended = static_cast<std::size_t>(std::popcount(lfs));
    if (!index.starts.empty() && index.count + ended - 1 - index.starts.back().line < SparseLineIndex::kEveryLines &&
        at + kBlock - 1 - index.starts.back().offset < SparseLineIndex::kEveryBytes) {
      index.count += ended;
      start = at + kBlock - static_cast<std::size_t>(std::countl_zero(lfs));  // after the last LF
      continue;
    }
    for (; lfs != 0; lfs &= lfs - 1) {
      lineStarts();
      start = at + static_cast<std::size_t>(std::countr_zero(lfs)) + 1;
    }
  }
  if (start < text.size()) lineStarts();
  return index;
}

StageTaps BookReadingTaps(const ConversionSettings& s, BookReading& state, const BookReader& read) {
  CheckedBook& book = state.book;
  book.settings = &s;
  book.raw = s.rawText;
  book.rawLines = IndexLinesSparsely(book.raw);
  book.delimiters = ParseDelimiterList(s.delimiters);
  StageTaps taps;
  taps.normalised = [&book](std::string normalised, LineMap origins) {
    book.normalised = std::move(normalised);
    book.normLines = IndexLines(book.normalised);
    book.normToRaw = std::move(origins);
  };
  taps.afterFights = [&book](const std::string& marked, LineMap origins) {
    book.markedSize = marked.size();
    book.markedLines = IndexLines(marked);
    book.markedToNorm = std::move(origins);
  };
  taps.paragraphs = [&state, &book, read](const std::string& formatted, const NumberLineIndex& numberLines,
                                           const ParagraphTable& table) {
    book.formatted = formatted;
    book.markedLines.text = formatted;
    book.numberLines = &numberLines;
    book.table = &table;
    book.npar = ParagraphCount(table);
    book.starts = FoundParagraphs(table);
    const bool goOn = read(book);
    // The rest of the job needs none of it.  Moved out, its texts are let go:
    // a string assigned an empty one would keep its buffer.
    std::exchange(book, CheckedBook{});
    return goOn;
  };
  return taps;
}

void ReadBook(const ConversionSettings& settings, const BookReader& read) {
  BookReading state;
  RunStages(settings, BookReadingTaps(settings, state, read));
}

std::size_t RawLineOfNorm(const CheckedBook& book, std::size_t normLine) {
  if (book.normToRaw.empty()) return 0;
  return book.normToRaw[std::min(normLine, book.normToRaw.size() - 1)];
}

namespace {

// An offset of the marked text, one past its end taken as its last byte.
std::size_t WithinMarked(const CheckedBook& book, std::size_t offset) {
  return std::min(offset, book.markedSize == 0 ? 0 : book.markedSize - 1);
}

std::size_t NormLineOfMarkedLine(const CheckedBook& book, std::size_t markedLine) {
  if (book.markedToNorm.empty()) return 0;
  return book.markedToNorm[std::min(markedLine, book.markedToNorm.size() - 1)];
}

}  // namespace

std::size_t NormLineOfMarked(const CheckedBook& book, std::size_t offset) {
  if (book.markedToNorm.empty()) return 0;
  return NormLineOfMarkedLine(book, book.markedLines.LineOf(WithinMarked(book, offset)));
}

std::size_t RawLineOfMarked(const CheckedBook& book, std::size_t offset) {
  return RawLineOfNorm(book, NormLineOfMarked(book, offset));
}

bool RawLinesRise(const CheckedBook& book) { return book.markedToNorm.Rises() && book.normToRaw.Rises(); }

MarkedPlaceCursor::MarkedPlaceCursor(const CheckedBook& book)
    : book_(&book), markedLines_(book.markedLines), markedToNorm_(book.markedToNorm), normToRaw_(book.normToRaw) {}

// As NormLineOfMarked and RawLineOfNorm have them.
std::size_t MarkedPlaceCursor::NormLine(std::size_t offset) {
  const LineMap& map = book_->markedToNorm;
  if (map.empty()) return 0;
  return markedToNorm_[std::min(markedLines_.LineOf(WithinMarked(*book_, offset)), map.size() - 1)];
}

std::size_t MarkedPlaceCursor::RawLine(std::size_t offset) {
  const LineMap& map = book_->normToRaw;
  if (map.empty()) return 0;
  return normToRaw_[std::min(NormLine(offset), map.size() - 1)];
}

namespace {

// The last raw line that the normalised line leading back to `rawLine` may
// have taken in: the one before the next normalised line's, and not many
// more, so that a search over them stays short.
std::size_t LastJoinedRawLine(const CheckedBook& book, std::size_t rawLine) {
  constexpr std::size_t kJoinedAtMost = 64;
  const std::size_t next = book.normToRaw.NextInputAfter(rawLine);
  const std::size_t end = next == SIZE_MAX ? book.rawLines.size() : next;
  return std::min({end == 0 ? 0 : end - 1, rawLine + kJoinedAtMost, book.rawLines.size() - 1});
}

}  // namespace

Finding FindingAt(const CheckedBook& book, std::size_t rawLine, std::string_view needle, Severity severity,
                  std::string code, std::string message, std::string hint, std::size_t from) {
  Finding f;
  f.severity = severity;
  f.code = std::move(code);
  f.message = std::move(message);
  f.hint = std::move(hint);
  if (book.rawLines.size() == 0) {
    f.line = 1;
    f.column = 1;
    return f;
  }
  rawLine = std::min(rawLine, book.rawLines.size() - 1);
  std::string_view line = book.rawLines[rawLine];
  std::size_t at = needle.empty() || from > line.size() ? kNotFound : FindText(line, needle, from);
  // A replacement pair whose text holds a line break joins raw lines into
  // one normalised line, which leads back to the first of them: what that
  // line lacks is looked for on the others it took in.
  for (std::size_t joined = rawLine + 1; at == kNotFound && !needle.empty() && joined <= LastJoinedRawLine(book, rawLine);
       ++joined) {
    const std::size_t found = FindText(book.rawLines[joined], needle);
    if (found == kNotFound) continue;
    rawLine = joined;
    line = book.rawLines[rawLine];
    at = found;
  }
  if (at == kNotFound) {
    at = line.find_first_not_of(' ');
    if (at == std::string_view::npos) at = 0;
  }
  f.line = static_cast<std::int64_t>(rawLine) + 1;
  f.column = static_cast<std::int64_t>(at) + 1;
  return f;
}

namespace {

// The line FindingAt gives, at the least: a needle may lead it to a later one.
std::int64_t FindingLine(const CheckedBook& book, std::size_t rawLine) {
  const std::size_t lines = book.rawLines.size();
  return static_cast<std::int64_t>(lines == 0 ? 0 : std::min(rawLine, lines - 1)) + 1;
}

}  // namespace

// No column comes before 0.
bool WantsFindingOn(const CheckedBook& book, FindingList& findings, std::string_view code, Severity severity,
                    std::size_t rawLine) {
  if (findings.Wants(code, severity, FindingLine(book, rawLine), 0)) return true;
  findings.Count(code, severity);
  return false;
}

bool WantsFindingOn(const CheckedBook& book, FindingList& findings, FindingList::CodeHandle code, std::size_t rawLine) {
  if (findings.Wants(code, FindingLine(book, rawLine), 0)) return true;
  findings.Count(code);
  return false;
}

std::size_t NearRawOffset(std::size_t offset) {
  constexpr std::size_t kSlack = 8;
  return offset > kSlack ? offset - kSlack : 0;
}

std::int64_t ParagraphAt(const CheckedBook& book, std::size_t offset) {
  auto it = std::upper_bound(book.starts.begin(), book.starts.end(), std::make_pair(offset, INT64_MAX));
  return it == book.starts.begin() ? 0 : std::prev(it)->second;
}

std::size_t NumberLineOffset(const CheckedBook& book, std::int64_t paragraph) {
  return static_cast<std::size_t>(book.table->entries[static_cast<std::size_t>(paragraph)]);
}

// Escaped as OneLineText shows it, so that a finding stays one line.
std::string Quote(std::string_view text) { return QuotedOneLine(Windows1252ToUtf8(text)); }

std::string Joined(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  std::string text;
  text.reserve(size);
  for (std::string_view part : parts) text.append(part);
  return text;
}

}  // namespace tw
