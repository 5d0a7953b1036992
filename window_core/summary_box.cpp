/*
 * Builds the closing box from a job's results, in the order the user reads it. A refusal returns
 * early and keeps the default warning icon; otherwise the icon is worked out from the summary, the
 * check and the unwritten files. Only the summary's lines are converted from Windows-1252; the
 * others are added as they come.
 */
#include "window_core/summary_box.h"

#include "conversion/book_check.h"
#include "conversion/conversion_summary.h"
#include "text/codepage.h"
#include "text/files.h"
#include "text/text.h"

namespace tw {

SummaryBox SummaryBoxFor(const BookJobResults& results, const std::string& bookCode) {
  SummaryBox box;
  if (results.Refused()) {
    box.lines = results.refusals;
    return box;
  }
  const ConversionSummary summary = SummarizeConversion(results.conversion, bookCode);
  // The check's first error follows the headline, before the counts.
  std::vector<std::string> firstError = FirstErrorLines(results.check);
  // The blank line belongs to the error, so without an error no gap appears.
  if (!firstError.empty()) firstError.emplace_back();
  for (std::size_t i = 0; i < summary.lines.size(); ++i) {
    box.lines.push_back(Windows1252ToUtf8(summary.lines[i]));
    if (i == 0) box.lines.insert(box.lines.end(), firstError.begin(), firstError.end());
  }
  // With no headline the loop never ran, so the error is added here instead of being lost.
  if (summary.lines.empty()) box.lines.insert(box.lines.end(), firstError.begin(), firstError.end());
  const std::int64_t found = results.check.Count();
  box.warning = summary.failed || found > 0 || !results.notWritten.empty();
  if (found > 0) {
    // Without a separator rfind gives npos, and adding 1 wraps to 0, which keeps the whole path.
    const std::string name = results.checkPath.substr(results.checkPath.rfind(kPathSeparator) + 1);
    box.lines.push_back(FindingsLine(found, Quoted(name)));
  }
  // The job's own files that could not be written are in the summary already.
  box.lines.insert(box.lines.end(), results.notWritten.begin(), results.notWritten.end());
  return box;
}

}  // namespace tw
