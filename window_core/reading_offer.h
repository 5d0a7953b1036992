// The question a window asks after a conversion whose check found that the
// raw file would read better the other way: a file that is not UTF-8 but
// reads as Windows-1252 text, or a UTF-8 file read as Windows-1252 (the
// user's earlier choice, before the file was saved again).  A yes is
// remembered for that file only, in the preferences, and the book is
// converted again.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "conversion/finding_list.h"
#include "settings/preferences.h"

namespace tw {

struct ReadingOffer {
  std::vector<std::string> lines;  // the question, UTF-8; its answers are Yes and No
  bool windows1252 = false;        // the reading offered
};

// The offer for the report of a conversion of `inputPath`, or none.
std::optional<ReadingOffer> ReadingOfferFor(const CheckReport& check, const std::string& inputPath);

// What a yes changes.
void AcceptReadingOffer(const ReadingOffer& offer, Preferences& prefs);

}  // namespace tw
