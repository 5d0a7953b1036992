// The box a finished conversion shows: its lines and its icon.
//
// A refused job shows its reasons.  Otherwise the summary's headline comes
// first, then the book check's first error (with a blank line after it),
// then the counts, the line naming the check's findings file and the lines
// of the files that could not be written.  The box warns when the book
// failed, the check found anything or a file was not written; otherwise it
// informs.  Lines are UTF-8.  Pure function, any thread.
#pragma once

#include <string>
#include <vector>

#include "conversion/book_job.h"

namespace tw {

struct SummaryBox {
  std::vector<std::string> lines;  // UTF-8
  bool warning = true;             // warning icon, else information
};

SummaryBox SummaryBoxFor(const BookJobResults& results, const std::string& bookCode);

}  // namespace tw
