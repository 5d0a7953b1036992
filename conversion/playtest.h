// The playtest of a book: converts it in memory (nothing is written), reads
// the book file back as the handheld would, plays it many times at random
// and looks at what its links allow.  Both front ends call it; it touches no
// shared state, so any thread may run it (the window runs it off its own).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "conversion/book_file_reader.h"
#include "conversion/conversion_request.h"
#include "conversion/playtest_report.h"

namespace tw {

struct PlaytestOptions {
  std::int64_t runs = 10'000;
  std::uint64_t seed = 1;
  std::int64_t victory = 0;       // the paragraph that wins; 0: the book's last paragraph
  std::int64_t maxSteps = 1'000;  // paragraphs one play may visit; a longer play is caught in a loop
};

struct PlaytestOutcome {
  PlaytestReport report;
  std::vector<std::string> refusals;  // UTF-8; when any, there is no report
  bool Refused() const { return !refusals.empty(); }
};

PlaytestOutcome RunPlaytest(const ConversionRequest& request, const PlaytestOptions& options);

// The playtest of a book file already read (the window's last book), with
// the raw line of each paragraph when known (else none: 0s or empty).
PlaytestOutcome PlaytestOfBookFile(const BookFileContents& contents, const std::vector<std::size_t>& rawLines,
                                   std::string rawName, const PlaytestOptions& options);

// The plays and routes of a book already read; the victory must be one of
// its paragraphs.
PlaytestReport PlaytestOf(PlaytestBook book, std::string rawName, const PlaytestOptions& options);

}  // namespace tw
