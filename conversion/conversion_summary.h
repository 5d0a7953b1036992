// What a finished conversion says about itself: the log's closing lines and
// the summary the front ends show.
//
// When the book file and the source were both written, the summary is the
// eight lines that name the book, count its paragraphs, fights and images and
// say where the details are (that line only when the log was written).  When either could not be written, it never
// claims the book was created: its first line is the log's "[!] ..." line, and
// `failed` is set.  Texts are Windows-1252.  Pure functions, any thread.
#pragma once

#include <string>
#include <vector>

#include "conversion/conversion_job.h"
#include "conversion/finding_list.h"

namespace tw {

// The lines that close the build log, in order.
std::vector<std::string> CompletionLogLines(const ConversionResults& results, const std::string& bookCode);

struct ConversionSummary {
  bool failed = false;
  std::vector<std::string> lines;
};

ConversionSummary SummarizeConversion(const ConversionResults& results, const std::string& bookCode);

// The lines that open a summary when the book check found an error: the
// first error, with its raw line, so that the reason why the book will not
// read right comes before the counts.  Empty without errors.  UTF-8.
std::vector<std::string> FirstErrorLines(const CheckReport& report);

}  // namespace tw
