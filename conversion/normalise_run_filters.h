// The steps of the normalisation that only ever shorten runs of blanks,
// tabs and line breaks.
#pragma once

#include <cstdint>
#include <string>

#include "conversion/line_map.h"

namespace tw {

// In this order:
//   ReplaceUntilGone "  " -> " ": runs of blanks become one blank;
//   ReplaceUntilGone TAB TAB -> TAB: runs of tabs become one tab;
//   ReplaceUntilGone LF blank LF -> LF: lines of one blank vanish;
//   ReplaceUntilGone (max + 2) LFs -> (max + 1) LFs: at most maxEmptyLines
//   empty lines follow each other (below 0 counts as 0).
// With `origins`, appends the line of `text` that each line of the result
// came from (see LineOriginRecorder).
void TidyRuns(std::string& text, std::int64_t maxEmptyLines, LineMap* origins = nullptr);

}  // namespace tw
