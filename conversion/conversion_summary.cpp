/*
 * Words the outcome of a conversion from the written flags and counts in its results.
 * SummarizeConversion takes its opening from CompletionLogLines when a file is missing, so the log
 * and the summary give the same reason. FirstErrorLines works from the book check's report
 * instead, and its lines are for the caller to put in front.
 */
#include "conversion/conversion_summary.h"

#include "conversion/book_file.h"
#include "conversion/engine_source.h"
#include "text/codepage.h"
#include "text/text.h"

namespace tw {

std::vector<std::string> CompletionLogLines(const ConversionResults& r, const std::string& bookCode) {
  const std::string ldvName = BookFileName(bookCode);
  const std::string cppName = EngineSourceFileName(bookCode);
  // The folder is a UTF-8 path, but these lines are Windows-1252.
  const std::string folder = Utf8ToWindows1252(r.outputFolder);
  // The source goes only with its book file, so it is not written either.
  if (r.ldvTooLarge) {
    // Tested before the written flags, which would otherwise give the general message and hide the
    // reason.
    return {"[!] Book file too large for 3-byte offsets: " + NumberText(static_cast<std::int64_t>(r.ldvBytes.size())) +
            " bytes -> not written"};
  }
  if (r.ldvWritten && r.cppWritten) return {Quoted(ldvName) + " and " + Quoted(cppName) + " correctly generated in " + folder};
  std::string names;
  // At least one flag is false here, so the list is never empty; " and " appears only when both
  // files are missing.
  if (!r.ldvWritten) names = Quoted(ldvName);
  if (!r.cppWritten) names += (names.empty() ? "" : " and ") + Quoted(cppName);
  return {"[!] Could not write " + names + " in " + folder};
}

ConversionSummary SummarizeConversion(const ConversionResults& r, const std::string& bookCode) {
  ConversionSummary summary;
  // A log that could not be written does not count as a failure; it only drops the line that
  // points to it.
  summary.failed = !(r.ldvWritten && r.cppWritten);
  if (summary.failed) {
    summary.lines = CompletionLogLines(r, bookCode);
  } else {
    summary.lines.push_back("Gamebook \"" + UpperText(bookCode) + ".LDV\" has been created !");
  }
  summary.lines.push_back("- " + NumberText(r.npar) + " paragraphs");
  summary.lines.push_back("- " + NumberText(r.fightCount) + " fights");
  summary.lines.push_back("- " + NumberText(r.imageCount) + " images");
  if (r.logWritten) summary.lines.push_back("See more details in \"" + bookCode + ".log\"");
  if (!summary.failed) {
    summary.lines.push_back("");
    summary.lines.push_back("Copy the .LDV to your Gamebuino SD and build");
    summary.lines.push_back("the app with the custom part in the upper right box.");
  }
  return summary;
}

std::vector<std::string> FirstErrorLines(const CheckReport& report) {
  for (const Finding& f : report.findings) {
    // Findings of other severities are passed over, even when they come before the error.
    if (f.severity != Severity::Error) continue;
    // A finding without a line number, 0 or below, is announced without a place.
    std::string where = f.line > 0 ? " on line " + NumberText(f.line) : "";
    return {"[!] The book check found an error" + where + ":", f.message};
  }
  return {};
}

}  // namespace tw
