// The first pass of the normalisation over the text where it lies.
#pragma once

#include <string>

namespace tw {

// ReplaceAll of CR LF by LF, then of the no-break space (160) by a blank,
// then, when asked, of TAB by a blank.  None of them writes a byte that
// another looks for, so one pass does all three.
void PlainLineBreaks(std::string& text, bool tabsToSpaces);

}  // namespace tw
