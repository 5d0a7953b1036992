/*
 * Turns a conversion request, or a book file already read, into a playtest report. RunPlaytest
 * converts and reads the bytes back, then hands over to PlaytestOfBookFile, which builds the book
 * and settles the victory before PlaytestOf finds the routes and runs the plays. A step that fails
 * returns its refusals and leaves the report at its defaults.
 */
#include "conversion/playtest.h"

#include <utility>

#include "conversion/book_file_reader.h"
#include "conversion/book_in_memory.h"
#include "text/text.h"

namespace tw {

PlaytestReport PlaytestOf(PlaytestBook book, std::string rawName, const PlaytestOptions& options) {
  PlaytestReport report;
  report.rawName = std::move(rawName);
  report.book = std::move(book);
  report.victory = options.victory;
  // The option is a paragraph number, while the routes and plays take an index. The book has been
  // moved into the report by now, so the lookup must go through `report.book`.
  const std::int32_t victory = report.book.IndexOf(options.victory);
  report.routes = FindPlaytestRoutes(report.book, victory);
  report.plays = PlayBook(report.book, {options.runs, options.seed, victory, options.maxSteps});
  return report;
}

PlaytestOutcome RunPlaytest(const ConversionRequest& request, const PlaytestOptions& options) {
  PlaytestOutcome outcome;
  // Only the book file is needed: the check lists nothing.
  BookInMemory converted = ConvertInMemory(request, {1, false});
  if (converted.Refused()) {
    outcome.refusals = std::move(converted.refusals);
    return outcome;
  }
  BookFileRead read = ReadBookFile(converted.conversion.ldvBytes);
  if (!read.ok()) {
    outcome.refusals.push_back(read.error);
    return outcome;
  }
  return PlaytestOfBookFile(read.book, converted.rawLines, request.rawPath, options);
}

PlaytestOutcome PlaytestOfBookFile(const BookFileContents& contents, const std::vector<std::size_t>& rawLines,
                                   std::string rawName, const PlaytestOptions& options) {
  PlaytestOutcome outcome;
  PlaytestBook book = PlaytestBookOf(contents, rawLines);
  // Also keeps an empty book from reaching `back()` below.
  if (book.IndexOf(1) < 0) {
    outcome.refusals.push_back("the book has no paragraph 1 to start from");
    return outcome;
  }
  PlaytestOptions o = options;
  // Settled in a copy, so the report names the real paragraph and not 0.
  if (o.victory == 0) o.victory = book.paragraphs.back().number;
  if (book.IndexOf(o.victory) < 0) {
    outcome.refusals.push_back("the victory paragraph " + NumberText(o.victory) + " is not in the book");
    return outcome;
  }
  outcome.report = PlaytestOf(std::move(book), std::move(rawName), o);
  return outcome;
}

}  // namespace tw
