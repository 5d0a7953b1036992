#include "conversion/preview.h"

#include <algorithm>

#include "conversion/bitmaps.h"
#include "conversion/number_lines.h"
#include "text/text.h"

namespace tw {
namespace {

constexpr std::string_view kImageLine = "[IMAGE]\n";

// The book text without its image blocks, and for each block the position in
// that text where it stood.  A block cut short by the end of the file takes
// what is left.
std::string RemoveImageBlocks(std::string_view text, std::vector<std::size_t>& blockPositions) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t marker = text.find(static_cast<char>(kImageMarker), i);
    if (marker == std::string_view::npos) marker = text.size();
    out.append(text.substr(i, marker - i));
    if (marker == text.size()) break;
    blockPositions.push_back(out.size());
    i = marker + std::min(kImageBlockSize, text.size() - marker);
  }
  return out;
}

// Puts "[IMAGE]" on a line of its own after the first LF at or after each
// block's position (the end of the paragraph's number line), and turns every
// LF into CR LF.
std::string ShowImagesWithCrLf(std::string_view text, const std::vector<std::size_t>& blockPositions) {
  std::string out;
  out.reserve(text.size() + text.size() / 8 + blockPositions.size() * (kImageLine.size() + 1));
  std::size_t next = 0;  // the first block not yet shown
  auto appendWithCrLf = [&out](std::string_view part) {
    for (char c : part) {
      if (c == '\n') out.push_back('\r');
      out.push_back(c);
    }
  };
  std::size_t i = 0;
  for (;;) {
    std::size_t lf = text.find('\n', i);
    if (lf == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, lf - i));
    out.append("\r\n");
    // Blocks are in text order: every one at or before this LF belongs here.
    while (next < blockPositions.size() && blockPositions[next] <= lf) {
      appendWithCrLf(kImageLine);
      ++next;
    }
    i = lf + 1;
  }
  // A block with no LF after it: its mark goes at the end.
  for (; next < blockPositions.size(); ++next) appendWithCrLf(kImageLine);
  return out;
}

}  // namespace

Preview BuildPreview(std::string_view ldvBytes, const std::vector<std::int64_t>& offsets) {
  Preview preview;
  std::int64_t start = offsets.empty() ? 0 : offsets[0];
  start = std::clamp<std::int64_t>(start, 0, static_cast<std::int64_t>(ldvBytes.size()));
  std::vector<std::size_t> blockPositions;
  std::string text = RemoveImageBlocks(ldvBytes.substr(static_cast<std::size_t>(start)), blockPositions);
  preview.text = ShowImagesWithCrLf(text, blockPositions);
  text.clear();

  // Each paragraph is looked for after the one before.  The text is read as
  // if CR LF stood before it, so a number line that opens it is found too.
  const std::int64_t npar = std::max<std::int64_t>(0, static_cast<std::int64_t>(offsets.size()) - 2);
  preview.offsets.assign(static_cast<std::size_t>(npar) + 2, 0);
  NumberLineIndex index = IndexNumberLines(preview.text, "\r\n");
  std::int64_t minDigit = 0;
  for (std::int64_t n = 1; n <= npar; ++n) {
    std::int64_t digit = FindNumberLine(index, static_cast<std::uint64_t>(n), minDigit);
    if (digit < 0) continue;
    preview.offsets[static_cast<std::size_t>(n)] = digit;
    minDigit = digit + 1;
  }
  preview.offsets.back() = std::max<std::int64_t>(0, static_cast<std::int64_t>(preview.text.size()) - 1);
  return preview;
}

}  // namespace tw
