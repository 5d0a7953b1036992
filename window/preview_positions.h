// Positions in the preview, and the searches of the navigation buttons.
//
// The preview text ends its lines with CR LF, and every position the program
// speaks of (the paragraph offsets, the marks found, the preview box's caret)
// counts both characters.  Plain functions, any thread.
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

enum class SearchDirection { Previous, Next };

// The mark before `caret` (its last character at caret - 1 or before) or
// after it (starting at caret + 1 or later); npos when there is none.
std::size_t FindMark(std::string_view text, std::string_view mark, std::size_t caret, SearchDirection direction);

}  // namespace tw::ui
