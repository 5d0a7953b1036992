// The placement file's bytes: two lines, the outer left and top edges in
// screen pixels, each in decimal after one blank (after "-" when negative),
// ended by CR LF.  Plain functions, any thread.
#pragma once

#include <string>
#include <string_view>

namespace tw::win {

struct PlacementPoint {
  int x = 0, y = 0;
};

std::string PlacementFileBytes(int x, int y);

// The numbers the first two lines start with; 0 for a missing line or one
// without a number.
PlacementPoint ParsePlacement(std::string_view bytes);

}  // namespace tw::win
