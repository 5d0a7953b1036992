// The user's replacement pairs, applied in the order of the table.
#pragma once

#include <string>
#include <vector>

#include "conversion/line_map.h"
#include "settings/replacement_table.h"

namespace tw {

// ReplaceAll of each pair's search text by its replacement, each pair on the
// result of those before it.  A pair with an empty search text changes
// nothing; a pair that would make the text longer than kMaxNormalisedText is
// skipped with a warning appended to `warnings`.  With `origins`, a map of
// the text's lines before (see LineOriginRecorder), each pair that moves
// lines is followed in it.
void ApplyReplacements(std::string& text, const ReplacementTable& pairs, std::vector<std::string>* warnings,
                       LineMap* origins = nullptr);

}  // namespace tw
