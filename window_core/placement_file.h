// The main window's remembered screen position: a placement file of two
// lines, the outer left and top edges in screen pixels, each written in
// decimal after one blank (or after "-" when negative) and ended by CR LF.
// A window at left 120, top 64 gives " 120\r\n 64\r\n".
//
// Plain functions, any thread; the window alone moves itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tw {

struct ScreenPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

std::string PlacementFileBytes(ScreenPoint topLeft);

// The numbers the file's first two lines start with (leading blanks
// skipped, rounded to the nearest integer); 0 for a line that is missing or
// holds no number.  Kept within a million pixels either way.
ScreenPoint ParsePlacement(std::string_view bytes);

// Replaces the file (its folder made when missing); false with *error when
// it could not be written.
bool SavePlacement(const std::string& path, ScreenPoint topLeft, std::string* error = nullptr);

// The remembered position; none when there is no file or it cannot be read.
std::optional<ScreenPoint> LoadPlacement(const std::string& path);

}  // namespace tw
