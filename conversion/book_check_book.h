// The book as the check sees it: the raw text and what the conversion's
// stages make of it, with the maps that lead each line of a stage's output
// back to the raw line it came from.  Built once by CheckBook and shared by
// the families of checks, which only read it.  For the check's own units;
// pure functions of their inputs (the picture check reads the bitmap
// folder), callable from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "conversion/book_check.h"
#include "conversion/conversion_job.h"
#include "conversion/fight_marks.h"
#include "conversion/found_paragraphs.h"
#include "conversion/line_map.h"
#include "conversion/number_lines.h"
#include "conversion/paragraphs.h"
#include "text/line_index.h"

namespace tw {

// The lines of a text that is read a line here and there (the raw file, for
// the places of the findings): a line's start is kept only every 64 lines or
// every 4 kB, whichever comes first, and a line is found from the start kept
// before it, so a book of many short lines costs little and a long line is
// not walked again for each look.  Its lines are those of LineIndex.  The
// last line found is remembered for each thread that asks.
struct SparseLineIndex {
  static constexpr std::size_t kEveryLines = 64;
  static constexpr std::size_t kEveryBytes = 4096;
  struct Start {
    std::size_t line, offset;
  };
  std::string_view text;
  std::vector<Start> starts;  // in order, the first of line 0
  std::size_t count = 0;
  std::uint64_t id = 0;       // tells indexes apart for the remembered line
  std::size_t size() const { return count; }
  std::string_view operator[](std::size_t i) const;
};
SparseLineIndex IndexLinesSparsely(std::string_view text);

// The texts of stages 3 to 5 (the marked text) and 6 (formatted) have the
// same offsets: formatting only turns blanks into LFs and adds a last LF.
// So the book keeps the formatted text and only the lines of the marked one.
struct CheckedBook {
  const ConversionSettings* settings = nullptr;
  std::string_view raw;         // the raw text, Windows-1252, as decoded: the settings' own
  SparseLineIndex rawLines;     // CR before LF left on the line
  std::string normalised;       // stages 1 and 2
  LineIndex normLines;
  LineMap normToRaw;
  std::size_t markedSize = 0;   // the length of the marked text
  LineIndex markedLines;        // the marked text's lines, viewed in `formatted`, where a line may hold LFs
  LineMap markedToNorm;
  std::string_view formatted;   // stage 6
  const ParagraphTable* table = nullptr;  // stage 7, positions in the formatted text
  const NumberLineIndex* numberLines = nullptr;  // of the formatted text
  std::int64_t npar = 0;
  FoundParagraphs starts;       // (digit offset, number), read from `table`
  std::vector<std::string> delimiters;
};

// Runs the stages of `settings` once and hands the book to `read` while its
// texts live; they are let go as soon as `read` returns.  With `job`, the stages are the job's own: `read` is called
// from inside its run (see StageTaps), and the job goes on unless `read`
// returns false.
using BookReader = std::function<bool(const CheckedBook& book)>;
void ReadBook(const ConversionSettings& settings, const BookReader& read);

// The taps that build the book for `read` as a job's stages go by; `state`
// holds what they gather between the stages and must outlive the job.
struct BookReading;
StageTaps BookReadingTaps(const ConversionSettings& settings, BookReading& state, const BookReader& read);

struct BookReading {
  CheckedBook book;
};

// The raw line of a normalised line, or of an offset of the marked (and
// formatted) text.
std::size_t RawLineOfNorm(const CheckedBook& book, std::size_t normLine);
std::size_t RawLineOfMarked(const CheckedBook& book, std::size_t offset);
// The normalised line of an offset of the marked (and formatted) text.
std::size_t NormLineOfMarked(const CheckedBook& book, std::size_t offset);

// True when a later place of the marked text never leads back to an earlier
// raw line than a place before it: the maps of the stages only go forward.
bool RawLinesRise(const CheckedBook& book);

// RawLineOfMarked and NormLineOfMarked for places that mostly rise, as a
// family meets them going through the text: each is found on from the one
// before.
class MarkedPlaceCursor {
 public:
  explicit MarkedPlaceCursor(const CheckedBook& book);
  std::size_t NormLine(std::size_t offset);
  std::size_t RawLine(std::size_t offset);

 private:
  const CheckedBook* book_;
  LineCursor markedLines_;
  LineMapCursor markedToNorm_, normToRaw_;
};

// A finding at a raw line (0-based); the column is where `needle`
// (Windows-1252) stands in it at or after 0-based `from`, else its first
// character that is not blank.
Finding FindingAt(const CheckedBook& book, std::size_t rawLine, std::string_view needle, Severity severity,
                  std::string code, std::string message, std::string hint = "", std::size_t from = 0);

// False, with the finding counted, when no finding of `code` on the raw
// line (0-based) could be listed any more: a family that asks first need not
// make the texts of the many it would drop.
bool WantsFindingOn(const CheckedBook& book, FindingList& findings, std::string_view code, Severity severity,
                    std::size_t rawLine);
bool WantsFindingOn(const CheckedBook& book, FindingList& findings, FindingList::CodeHandle code, std::size_t rawLine);

// Where to start looking in the raw line for what stands at `offset` of its
// normalised line: a little before, as folding may have made the normalised
// line longer; collapsed blanks made it shorter, which the search forward covers.
std::size_t NearRawOffset(std::size_t offset);

// The paragraph that holds an offset of the formatted text: the last found
// paragraph whose number line starts at or before it (0: the introduction).
std::int64_t ParagraphAt(const CheckedBook& book, std::size_t offset);

// The formatted-text offset of the first digit of a found paragraph's number line.
std::size_t NumberLineOffset(const CheckedBook& book, std::int64_t paragraph);

// Windows-1252 text quoted for a message in UTF-8.
std::string Quote(std::string_view text);

// The parts one after the other, in one allocation.
std::string Joined(std::initializer_list<std::string_view> parts);

// The families of checks.
void CheckParagraphs(const CheckedBook& book, FindingList& findings);
void CheckLinks(const CheckedBook& book, FindingList& findings);
void CheckFightsAndLuck(const CheckedBook& book, FindingList& findings);
void CheckPictures(const CheckedBook& book, FindingList& findings);
// The reading that suits the file better than the one asked for, as its
// finding's hint says.
BetterReading CheckEncoding(const std::string& fileBytes, RawEncoding encoding, const HintTerms& terms,
                            FindingList& findings);
// True, with its finding, when the file is no text at all: the other checks
// would only add noise then.
bool IsNotText(const std::string& fileBytes, FindingList& findings);

}  // namespace tw
