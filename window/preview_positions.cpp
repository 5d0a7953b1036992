/*
 * Finds line starts in CR LF text and the nearest mark on either side of a caret.
 */
#include "window/preview_positions.h"

#include <algorithm>

#include "text/text.h"

namespace tw::ui {

PreviewIndex IndexPreview(std::string_view crlfText) {
  PreviewIndex index;
  index.lineStarts.push_back(0);
  for (std::size_t i = crlfText.find("\r\n"); i != std::string_view::npos; i = crlfText.find("\r\n", i + 2)) {
    index.lineStarts.push_back(i + 2);
  }
  return index;
}

std::size_t FindMark(std::string_view text, std::string_view mark, std::size_t caret, SearchDirection direction) {
  if (mark.empty()) return std::string_view::npos;
  if (direction == SearchDirection::Next) {
    if (caret >= text.size()) return std::string_view::npos;
    return FindText(text, mark, caret + 1);
  }
  if (caret < mark.size()) return std::string_view::npos;
  // The search starts where a match would end just before the caret: caret 10 and a 3-byte mark
  // allow starts up to 7.
  return text.rfind(mark, std::min(caret, text.size()) - mark.size());
}

}  // namespace tw::ui
