/*
 * Cuts a tooltip at its bars, keeping empty pieces as blank lines, then measures each line to
 * decide on wrapping.
 */
#include "window_core/tooltip_text.h"

namespace tw {

TooltipLayout LayOutTooltip(std::string_view text, const TextWidth& width) {
  TooltipLayout layout;
  std::size_t start = 0;
  for (;;) {
    std::size_t bar = text.find('|', start);
    layout.lines.emplace_back(text.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  for (const std::string& line : layout.lines) {
    // An empty `width` function measures nothing, so the text then never wraps.
    if (width && width(line) > kMaxTooltipWidth) layout.wraps = true;
  }
  return layout;
}

}  // namespace tw
