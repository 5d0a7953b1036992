// Positions in the preview, and the searches of the navigation buttons.
//
// The preview text ends its lines with CR LF, and every position the program
// speaks of (the paragraph offsets, the marks found) counts both characters.
// The text view holds one character per line end instead, so positions cross
// between the two through this index.  Plain functions, any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tw::ui {

struct PreviewIndex {
  std::vector<std::size_t> lineStarts;  // the position after each CR LF, with 0 first
};

PreviewIndex IndexPreview(std::string_view crlfText);

// The text as the view shows it: each CR LF one LF, and a CR on its own a
// blank (the view would start a line there and shift every later position).
std::string DisplayText(std::string_view crlfText);

// Preview position -> view position, and back (`line` is the view's line number).
std::size_t ToViewPosition(const PreviewIndex& index, std::size_t position);
std::size_t ToPreviewPosition(std::size_t viewPosition, std::size_t line);

enum class SearchDirection { Previous, Next };

// The mark before `caret` (its last character at caret - 1 or before) or
// after it (starting at caret + 1 or later); npos when there is none.
std::size_t FindMark(std::string_view text, std::string_view mark, std::size_t caret, SearchDirection direction);

}  // namespace tw::ui
