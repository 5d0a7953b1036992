// The marks that the handheld's reader acts on, as the stages write them
// into the book's text; the check, the map, the preview and the window find
// them again by these.
#pragma once

#include <string_view>

namespace tw {

inline constexpr char kGotoMark = '>';               // before a paragraph number to turn to
inline constexpr char kLuckMark = '<';               // before the luck phrase
inline constexpr char kFightMark = '^';              // opens a fight line
inline constexpr unsigned char kImageMarker = 255;   // opens a picture's screen data

// What the preview shows in a picture's place, on a line of its own.
inline constexpr std::string_view kPreviewImage = "[IMAGE]";

}  // namespace tw
