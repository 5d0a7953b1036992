// The preview: the book file turned back into the text the window shows,
// with "[IMAGE]" below the number line of each paragraph that has a picture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

struct Preview {
  std::string text;                    // Windows-1252, lines ended by CR LF
  std::vector<std::int64_t> offsets;   // PreviewOffsets: 0 .. NPAR + 1
};

// `offsets` are the book file's entries 0 .. NPAR + 1 (file offsets).  A
// paragraph's preview offset is the preview line its entry points at, when
// that line holds only its number and follows the paragraph before.
Preview BuildPreview(std::string_view ldvBytes, const std::vector<std::int64_t>& offsets);

}  // namespace tw
