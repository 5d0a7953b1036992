// A conversion in memory: what RunBookJob would write, as bytes, and the
// book check, with the raw line of every paragraph's number.  Writes no file
// (the picture folder is read as usual).  For the screens and the playtest,
// which work from the book file without putting one beside the raw text.
// Pure apart from reading the raw file, the language file and the pictures;
// any thread may call it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "conversion/book_check.h"
#include "conversion/conversion_job.h"
#include "conversion/conversion_request.h"

namespace tw {

struct BookInMemory {
  std::vector<std::string> refusals;  // UTF-8: the request's problems; nothing was converted
  CheckReport check;                  // by the limits asked for
  ConversionResults conversion;       // ldvBytes, cppText, toc, npar, ...; nothing written
  // For each paragraph 0 .. NPAR, the 1-based raw line of its number line;
  // 0 for the introduction and for a number the book lacks.
  std::vector<std::size_t> rawLines;

  bool Refused() const { return !refusals.empty(); }
};

BookInMemory ConvertInMemory(const ConversionRequest& request, const FindingLimits& limits = {});

}  // namespace tw
