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
#include <string>
#include <string_view>
#include <vector>

#include "conversion/conversion_request.h"
#include "conversion/conversion_settings.h"
#include "conversion/finding.h"
#include "conversion/finding_list.h"

namespace tw {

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
