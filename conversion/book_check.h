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

namespace tw {

enum class Severity { Error, Warning, Note };

struct Finding {
  std::int64_t line = 0;    // 1-based line of the raw file; 0: the book as a whole
  std::int64_t column = 0;  // 1-based, in characters; 0 with line 0
  Severity severity = Severity::Warning;
  std::string code;         // stable: "search-stopped", "link-to-missing", ...
  std::string message;      // UTF-8
  std::string hint;         // UTF-8, what to do; may be empty
};

// The most paragraphs a book can hold: the reader's table has 1000 entries
// (0 to 999) and the last two are the book's end.
inline constexpr std::int64_t kMaxParagraphs = 997;

// Checks the book that `settings` would convert.  `fileBytes` is the raw
// file as read from disk, for the checks of its encoding (pass nullptr when
// only the decoded text is known); `encoding` is how it was asked to be read.
std::vector<Finding> CheckBook(const ConversionSettings& settings, const std::string* fileBytes = nullptr,
                               RawEncoding encoding = RawEncoding::Utf8);

// By line, then column (the book-wide findings first), stable otherwise.
void SortFindings(std::vector<Finding>& findings);

std::string_view SeverityName(Severity severity);  // "error", "warning", "note"

// "RAW:LINE:COLUMN: SEVERITY: MESSAGE [CODE]", with the hint on a line of its
// own below ("RAW:LINE:COLUMN: note: HINT"); "RAW: SEVERITY: ..." for a
// finding about the whole book.  Each line ends with LF.
std::string FindingText(const std::string& rawName, const Finding& finding);

// The errors and warnings: what the front ends show unless notes are asked for.
std::vector<Finding> WithoutNotes(std::vector<Finding> findings);

// True when any finding is an error (or, with `warnings`, a warning).
bool HasFindings(const std::vector<Finding>& findings, bool warnings);

// Writes FindingText of every finding to `path`, or removes an older file
// there when there is none, so the folder never shows another book's
// findings.  False, with the reason in `*error`, when that fails.
bool SaveCheckFile(const std::string& path, const std::string& rawName, const std::vector<Finding>& findings,
                   std::string* error = nullptr);

// "The book check found N findings: WHERE", the line that tells the user
// where to read them (`where` is the check file as it is shown).
std::string FindingsLine(std::size_t count, std::string_view where);

}  // namespace tw
