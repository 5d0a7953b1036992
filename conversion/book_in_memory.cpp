/*
 * Checks and converts a book over a single run of the stages, with file writing switched off. The
 * check is set up before the file's bytes are let go, its taps ride along in ConvertBook, and its
 * report is taken only after that call.
 */
#include "conversion/book_in_memory.h"

#include <utility>

#include "conversion/book_check_book.h"

namespace tw {

BookInMemory ConvertInMemory(const ConversionRequest& request, const FindingLimits& limits) {
  BookInMemory r;
  PreparedConversion prepared = PrepareConversion(request);
  for (const RequestProblem& problem : prepared.problems) r.refusals.push_back(problem.message);
  if (r.Refused()) return r;

  const ConversionSettings& settings = prepared.settings;
  BookCheckRun check(settings, request.rawText ? nullptr : &prepared.fileBytes, request.encoding, limits);
  std::string().swap(prepared.fileBytes);
  // The raw lines are placed while the check's book lives, from the same
  // run of the stages as the conversion.
  auto placeNumbers = [&r](const CheckedBook& book) {
    r.rawLines.assign(static_cast<std::size_t>(book.npar + 1), 0);
    for (const auto& [offset, number] : book.starts) {
      // Starts outside 1 to npar are passed over, so their slots, like those of missing numbers,
      // stay 0.
      if (number >= 1 && number <= book.npar) r.rawLines[static_cast<std::size_t>(number)] = RawLineOfMarked(book, offset) + 1;
    }
  };
  JobOptions options;
  options.writeFiles = false;
  r.conversion = ConvertBook(settings, {}, options, check.Taps(false, placeNumbers));
  r.check = check.Take();
  if (r.conversion.refused) r.refusals = r.conversion.errors;
  // Gives every number a slot, filled with 0, even when placeNumbers left the list empty.
  if (r.rawLines.size() != static_cast<std::size_t>(r.conversion.npar + 1)) {
    r.rawLines.resize(static_cast<std::size_t>(r.conversion.npar + 1), 0);
  }
  return r;
}

}  // namespace tw
