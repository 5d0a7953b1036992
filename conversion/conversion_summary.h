// What a finished conversion says about itself: the log's closing lines and
// the summary the front ends show.
//
// When the book file and the source were both written, the summary is the
// eight lines that name the book, count its paragraphs, fights and images and
// say where the details are.  When either could not be written, it never
// claims the book was created: its first line is the log's "[!] ..." line, and
// `failed` is set.  Texts are Windows-1252.  Pure functions, any thread.
#pragma once

#include <string>
#include <vector>

#include "conversion/conversion_job.h"

namespace tw {

// The lines that close the build log, in order (one, or two when the book
// file was too large and the source could not be written either).
std::vector<std::string> CompletionLogLines(const ConversionResults& results, const std::string& bookCode);

struct ConversionSummary {
  bool failed = false;
  std::vector<std::string> lines;
};

ConversionSummary SummarizeConversion(const ConversionResults& results, const std::string& bookCode);

}  // namespace tw
