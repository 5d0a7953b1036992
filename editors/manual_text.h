// The user manual as plain text for a terminal ("talewright-cli manual").
//
// Pure and safe to call from any thread.
#pragma once

#include <string>
#include <string_view>

namespace tw {

// The markup (Windows-1252) as UTF-8 text: the tags of the markup are
// dropped, "[EOL]" becomes a line feed, "[EOP]" (and "[EO§]") ends the line
// unless it already ended, "[NP]" leaves an empty line, "[*]" becomes "- ".
// Letter case of the tags is ignored, as the RTF converter does; any other
// bracketed text, such as "[IMAGE]", stays.
std::string ManualPlainText(std::string_view markup);

}  // namespace tw
