// The links of a marked text as the reader follows them: a goto mark and
// the digits right after it.  The check and the map read them alike.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "conversion/marks.h"
#include "text/text.h"

namespace tw {

struct MarkedLink {
  std::size_t at = 0;       // the mark
  std::string_view digits;  // at most 18 of them, the number's value
  std::int64_t target = 0;
};

// Calls visit(MarkedLink) for each link, in the order of the text.
template <typename Visit>
void ForEachMarkedLink(std::string_view text, Visit visit) {
  for (std::size_t at = text.find(kGotoMark); at != std::string_view::npos; at = text.find(kGotoMark, at + 1)) {
    std::size_t end = at + 1;
    while (end < text.size() && IsDigit(text[end])) ++end;
    if (end == at + 1) continue;
    const std::string_view digits = text.substr(at + 1, std::min<std::size_t>(end - at - 1, 18));
    visit(MarkedLink{at, digits, NumberValue(digits)});
  }
}

}  // namespace tw
