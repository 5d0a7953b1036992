// The searches of the preview's navigation buttons, and the preview's lines.
//
// The preview text ends its lines with CR LF, and every position the window
// speaks of (the paragraph offsets, the marks found, the preview box's caret)
// is a 0-based index of that text, counting both characters.  Plain
// functions, any thread.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "window_core/control_ids.h"

namespace tw {

enum class SearchDirection { Previous, Next };

// The mark before `caret` (its last character at caret - 1 or before) or
// after it (starting at caret + 1 or later); npos when there is none, and
// for an empty mark.
std::size_t FindMark(std::string_view text, std::string_view mark, std::size_t caret, SearchDirection direction);

// One of the eight buttons above the preview: the mark it looks for.
struct MarkButton {
  ControlId id;
  std::string_view mark;  // ">", "^", "<" or "[IMAGE]"
  SearchDirection direction;
};

// The eight buttons, in their order along the row.
std::span<const MarkButton> MarkButtons();

// The position after each CR LF, with 0 first: where each line starts.
std::vector<std::size_t> PreviewLineStarts(std::string_view crlfText);

}  // namespace tw
