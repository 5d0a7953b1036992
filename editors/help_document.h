// The user manual: a fixed English document in the markup of
// editors/markup_to_rtf.h, shown by the help window and printed by
// "talewright-cli manual".
//
// The document is Windows-1252 bytes (plain ASCII in practice).  Its web
// addresses are settings of the build (TALEWRIGHT_SITE_URL,
// TALEWRIGHT_MAKER_URL, TALEWRIGHT_ENGINE_URL).  Both functions are pure and
// safe to call from any thread.
#pragma once

#include <string>

namespace tw {

// The assembled markup: the chapters joined, every line feed written as
// "[eol]", then "[eol][eop]".
std::string HelpDocumentMarkup();

// MarkupToRtf(HelpDocumentMarkup()): what the help window displays.
std::string HelpDocumentRtf();

}  // namespace tw
