// The handheld's screens as grey images: one screen enlarged, and the
// contact sheet of several paragraphs, each a row of its screens after its
// number.  Pure; no file is written here.
#pragma once

#include <cstdint>
#include <vector>

#include "cli/png_file.h"
#include "conversion/book_screens.h"

namespace tw::cli {

inline constexpr int kMaxScale = 16;

// Each pixel a `scale` x `scale` square: dark black, light white.
GreyImage ScreenImage(const Screen& screen, int scale);

struct SheetRow {
  std::int64_t paragraph = 0;
  std::vector<Screen> screens;
};

// The rows one under the other on a grey ground, each screen framed, the
// paragraph's number at the left in the screens' own font.
GreyImage ContactSheet(const std::vector<SheetRow>& rows, int scale);

}  // namespace tw::cli
