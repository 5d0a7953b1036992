/*
 * Runs the checks of a gamebook and turns their findings into reports. The raw bytes are checked
 * as soon as a BookCheckRun is made, while the families of checks wait for the callbacks from Taps
 * to be called by the conversion stages. Their findings gather in the run's lists until Take joins
 * them into one CheckReport. Take therefore comes last, after the stages have ended. The functions
 * below CheckBook work on finished findings: they sort, filter and print them, or save them as a
 * check file.
 */
#include "conversion/book_check.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <future>
#include <system_error>

#include "conversion/book_check_book.h"
#include "conversion/one_line_text.h"
#include "text/files.h"
#include "text/text.h"

namespace tw {

namespace {

// The families only read the book: the fights and luck are checked beside
// the paragraphs and links when a thread can be had, and their findings
// follow in the same order as one after the other.
void CheckTheBook(const CheckedBook& book, const FindingLimits& limits, FindingList& findings, FindingList& encoding) {
  // Fills a list of its own, because `findings` is being written by the calling thread at the same
  // time.
  auto fightsAndLuck = [&] {
    FindingList found(limits.perCode, limits.notes);
    CheckFightsAndLuck(book, found);
    return found;
  };
  std::future<FindingList> besides;
  try {
    // The thread holds references to `book` and `limits`. The future's destructor waits for it, so
    // they stay alive even when a check below throws.
    besides = std::async(std::launch::async, fightsAndLuck);
  } catch (const std::system_error&) {
    // checked below, after the others
  }
  CheckParagraphs(book, findings);
  CheckLinks(book, findings);
  // A future that was never assigned is not valid, so the work is then done here. Otherwise get()
  // waits for the thread and rethrows what it threw.
  findings.Append(besides.valid() ? besides.get() : fightsAndLuck());
  findings.Append(std::move(encoding));
  CheckPictures(book, findings);
}

}  // namespace

BookCheckRun::BookCheckRun(const ConversionSettings& settings, const std::string* fileBytes, RawEncoding encoding,
                           const FindingLimits& limits)
    : settings_(settings),
      limits_(limits),
      findings_(limits.perCode, limits.notes),
      encoding_(limits.perCode, limits.notes),
      reading_(std::make_unique<BookReading>()) {
  // Without the bytes notText_ stays false, so the families still run on the decoded text.
  if (fileBytes == nullptr) return;
  notText_ = IsNotText(*fileBytes, findings_);
  if (!notText_) betterReading_ = CheckEncoding(*fileBytes, encoding, settings.hintTerms, encoding_);
}

BookCheckRun::~BookCheckRun() = default;

StageTaps BookCheckRun::Taps(bool endOnErrors, std::function<void(const CheckedBook&)> alsoRead) {
  StageTaps taps;
  // A file that is no text gets its one finding; the map may still read it.
  if (notText_ && !alsoRead) return taps;
  // The callbacks keep `this` and a reference to *reading_, so the run must outlive the stages
  // that use them. `alsoRead` is captured by value and may go out of scope earlier.
  taps = BookReadingTaps(settings_, *reading_, [this, endOnErrors, alsoRead](const CheckedBook& book) {
    if (!notText_) CheckTheBook(book, limits_, findings_, encoding_);
    if (alsoRead) alsoRead(book);
    // False ends the job. Errors from the file's own checks count here too, as they share
    // findings_ with the families.
    return !(endOnErrors && findings_.HasErrors());
  });
  return taps;
}

CheckReport BookCheckRun::Take() {
  // Replacing the reading frees the book's texts, but leaves callbacks from Taps with a dangling
  // reference: no stage may run with them after this.
  reading_ = std::make_unique<BookReading>();
  findings_.Append(std::move(encoding_));  // when the families did not run
  CheckReport report = std::move(findings_).Take();
  report.readsAsWindows1252 = betterReading_.windows1252;
  report.readsAsUtf8 = betterReading_.utf8;
  return report;
}

CheckReport CheckBook(const ConversionSettings& settings, const std::string* fileBytes, RawEncoding encoding,
                      const FindingLimits& limits) {
  BookCheckRun run(settings, fileBytes, encoding, limits);
  StageTaps taps = run.Taps(false);
  // Taps leaves `paragraphs` empty for a file that is no text, so the stages are skipped and Take
  // reports what the constructor found.
  if (taps.paragraphs) RunStages(settings, taps);
  return run.Take();
}

std::vector<Finding> CheckBook(const ConversionSettings& settings, const std::string* fileBytes,
                               RawEncoding encoding) {
  return CheckBook(settings, fileBytes, encoding, FindingLimits{0, true}).findings;
}

void SortFindings(std::vector<Finding>& findings) {
  // Findings at (3,7), (0,0) and (3,2) come out as (0,0), (3,2), (3,7). Those at the same place
  // keep the order in which the checks reported them.
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
}

std::string_view SeverityName(Severity severity) {
  switch (severity) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Note: return "note";
  }
  // Reached only by a value outside the enumerators.
  return "note";
}

std::string FindingText(const std::string& rawName, const Finding& f) {
  std::string place = OneLineText(rawName) + ":";
  if (f.line > 0) place += NumberText(f.line) + ":" + NumberText(f.column) + ":";
  std::string text = place + " " + std::string(SeverityName(f.severity)) + ": " + f.message + " [" + f.code + "]\n";
  if (!f.hint.empty()) text += "    hint: " + f.hint + "\n";
  return text;
}

std::vector<Finding> WithoutNotes(std::vector<Finding> findings) {
  std::erase_if(findings, [](const Finding& f) { return f.severity == Severity::Note; });
  return findings;
}

bool HasFindings(const std::vector<Finding>& findings, bool warnings) {
  return std::any_of(findings.begin(), findings.end(), [warnings](const Finding& f) {
    return f.severity == Severity::Error || (warnings && f.severity == Severity::Warning);
  });
}

std::string UnlistedText(const std::string& rawName, const UnlistedFindings& u) {
  return OneLineText(rawName) + ": note: " + NumberText(u.count) + (u.count == 1 ? " more finding [" : " more findings [") + u.code +
         (u.count == 1 ? "] was found and is not listed\n" : "] were found and are not listed\n");
}

std::string ReportText(const std::string& rawName, const CheckReport& report) {
  std::string text;
  for (const Finding& f : report.findings) text += FindingText(rawName, f);
  for (const UnlistedFindings& u : report.unlisted) text += UnlistedText(rawName, u);
  return text;
}

bool SaveCheckFile(const std::string& path, const std::string& rawName, const CheckReport& report,
                   std::string* error) {
  if (report.Count() == 0) {
    std::error_code ec;
    std::filesystem::remove(path, ec);  // false without error when there was none
    if (ec && error != nullptr) *error = path + ": " + ec.message();
    // Judged by the error code and not by remove's result, since having had no file to remove is a
    // success too.
    return !ec;
  }
  return WriteFileAtomically(path, ReportText(rawName, report), error);
}

std::string FindingsLine(std::int64_t count, std::string_view where) {
  return "The book check found " + NumberText(count) + (count == 1 ? " finding: " : " findings: ") +
         std::string(where);
}

}  // namespace tw
