// How a tooltip's text is laid out: "|" marks a line break, and a text with
// a line wider than 300 pixels wraps within that width.  The width of a line
// is what the window's own measure says, in pixels of the tooltip's font.
//
// Texts are UTF-8.  Plain functions, any thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

inline constexpr int kMaxTooltipWidth = 300;  // pixels

struct TooltipLayout {
  std::vector<std::string> lines;  // the text cut at each "|"
  bool wraps = false;              // a line is wider than kMaxTooltipWidth
};

using TextWidth = std::function<int(std::string_view utf8Line)>;

TooltipLayout LayOutTooltip(std::string_view text, const TextWidth& width);

}  // namespace tw
