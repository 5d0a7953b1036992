// Grey images written as PNG files: the one place that knows libpng.  On
// Windows the CLI is built without it, and WritePng says so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tw::cli {

struct GreyImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // row by row from the top, 0 black .. 255 white
};

// False where this build cannot write PNG files.
bool CanWritePng();

// Writes the image whole or not at all; false with the reason in `*error`.
bool WritePng(const std::string& path, const GreyImage& image, std::string* error);

}  // namespace tw::cli
