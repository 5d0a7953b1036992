// The book check: what a conversion would silently get wrong in a raw
// gamebook, found with the conversion's own stages and settings, and said as
// findings that point at the raw file (line and column as an editor counts
// them) with what to do about it.
//
// CheckBook never writes and never throws on bad input; it is linear in the
// size of the book.  Every function here is pure apart from reading the
// bitmap folder, and may be called from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/conversion_job.h"
#include "conversion/conversion_request.h"
#include "conversion/conversion_settings.h"
#include "conversion/finding.h"
#include "conversion/finding_list.h"

namespace tw {

struct BookReading;
struct CheckedBook;

// The most paragraphs a book can hold: the reader's table has 1000 entries
// (0 to 999) and the last two are the book's end.
inline constexpr std::int64_t kMaxParagraphs = 997;

// What a check lists.
struct FindingLimits {
  std::int64_t perCode = kDefaultFindingsPerCode;  // findings listed per code; 0 lists all
  bool notes = false;                              // notes too (unreachable, dead-end)
};

// Checks the book that `settings` would convert.  `fileBytes` is the raw
// file as read from disk, for the checks of its encoding (pass nullptr when
// only the decoded text is known); `encoding` is how it was asked to be read.
CheckReport CheckBook(const ConversionSettings& settings, const std::string* fileBytes, RawEncoding encoding,
                      const FindingLimits& limits);

// A reading of the raw file that would suit it better than the one asked
// for: Windows-1252 for a file that is not UTF-8 but reads as Windows-1252
// text, UTF-8 for a UTF-8 file read as Windows-1252.
struct BetterReading {
  bool windows1252 = false, utf8 = false;
};

// The check of a book along with its conversion, so that the stages run
// once for both: its taps go to ConvertBook (or RunStages), the families run
// when the paragraphs are found, and Take gives the report afterwards.  The
// file's own checks (its encoding) are made at once, so the caller may let go
// of `fileBytes` then.  `settings` must outlive the run.
class BookCheckRun {
 public:
  BookCheckRun(const ConversionSettings& settings, const std::string* fileBytes, RawEncoding encoding,
               const FindingLimits& limits);
  BookCheckRun(const BookCheckRun&) = delete;
  BookCheckRun& operator=(const BookCheckRun&) = delete;
  ~BookCheckRun();

  // With `endOnErrors`, the job ends once the families found an error, before
  // it writes anything.  `alsoRead` reads the same book after the families
  // (the map).
  StageTaps Taps(bool endOnErrors, std::function<void(const CheckedBook&)> alsoRead = {});
  CheckReport Take();
  // The file is no text at all: its one finding is all the check has to say.
  bool NotText() const { return notText_; }

 private:
  const ConversionSettings& settings_;
  FindingLimits limits_;
  FindingList findings_;
  FindingList encoding_;  // reported after the fights and luck, as it always was
  BetterReading betterReading_;
  bool notText_ = false;
  std::unique_ptr<BookReading> reading_;
};

// Every finding, notes too, by place.
std::vector<Finding> CheckBook(const ConversionSettings& settings, const std::string* fileBytes = nullptr,
                               RawEncoding encoding = RawEncoding::Utf8);

// By line, then column (the book-wide findings first), stable otherwise.
void SortFindings(std::vector<Finding>& findings);

// "RAW:LINE:COLUMN: SEVERITY: MESSAGE [CODE]", with the hint on a line of its
// own below ("RAW:LINE:COLUMN: note: HINT"); "RAW: SEVERITY: ..." for a
// finding about the whole book.  Each line ends with LF.
std::string FindingText(const std::string& rawName, const Finding& finding);

// "RAW: note: N more findings [CODE] were found and are not listed", the
// line that follows the listed findings for each code that has more.
std::string UnlistedText(const std::string& rawName, const UnlistedFindings& unlisted);

// The report as text: FindingText of every finding, then UnlistedText of
// every code with more.
std::string ReportText(const std::string& rawName, const CheckReport& report);

// The errors and warnings: what the front ends show unless notes are asked for.
std::vector<Finding> WithoutNotes(std::vector<Finding> findings);

// True when any finding is an error (or, with `warnings`, a warning).
bool HasFindings(const std::vector<Finding>& findings, bool warnings);

// Writes ReportText to `path`, or removes an older file there when the
// report is empty, so the folder never shows another book's findings.
// False, with the reason in `*error`, when that fails.
bool SaveCheckFile(const std::string& path, const std::string& rawName, const CheckReport& report,
                   std::string* error = nullptr);

// "The book check found N findings: WHERE", the line that tells the user
// where to read them (`where` is the check file as it is shown).
std::string FindingsLine(std::int64_t count, std::string_view where);

}  // namespace tw
