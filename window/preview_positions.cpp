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

std::string DisplayText(std::string_view crlfText) {
  std::string out;
  out.reserve(crlfText.size());
  for (std::size_t i = 0; i < crlfText.size(); ++i) {
    char c = crlfText[i];
    if (c == '\r') {
      bool pair = i + 1 < crlfText.size() && crlfText[i + 1] == '\n';
      if (!pair) out.push_back(' ');
      continue;
    }
    out.push_back(c);
  }
  return out;
}

std::size_t ToViewPosition(const PreviewIndex& index, std::size_t position) {
  const auto& starts = index.lineStarts;
  std::size_t line = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), position) - starts.begin()) - 1;
  std::size_t column = position - starts[line];
  // A position on the LF of a CR LF is the view's line end, like the CR.
  std::size_t lineEnd = line + 1 < starts.size() ? starts[line + 1] - 2 : static_cast<std::size_t>(-1);
  column = std::min(column, lineEnd - starts[line]);
  return starts[line] - line + column;
}

std::size_t ToPreviewPosition(std::size_t viewPosition, std::size_t line) { return viewPosition + line; }

std::size_t FindMark(std::string_view text, std::string_view mark, std::size_t caret, SearchDirection direction) {
  if (mark.empty()) return std::string_view::npos;
  if (direction == SearchDirection::Next) {
    if (caret >= text.size()) return std::string_view::npos;
    return FindText(text, mark, caret + 1);
  }
  if (caret < mark.size()) return std::string_view::npos;
  return text.rfind(mark, std::min(caret, text.size()) - mark.size());
}

}  // namespace tw::ui
