#include "conversion/preview.h"

#include <algorithm>
#include <cstring>

#include "conversion/bitmaps.h"
#include "text/byte_words.h"
#include "text/growing_text.h"
#include "conversion/number_lines.h"
#include "text/text.h"

namespace tw {
namespace {

constexpr std::string_view kImageLine = "[IMAGE]\r\n";

using NumberLine = std::pair<std::uint64_t, std::int64_t>;

// The preview text of a book text, in one pass.  The text without its image
// blocks is read line by line; every LF becomes CR LF and is followed by an
// "[IMAGE]" line for each block met since the LF before.  The number lines
// are noted as they are written, at their place in the preview.
std::string WritePreviewText(std::string_view text, std::vector<NumberLine>& numberLines) {
  GrowingText preview(text.size() + text.size() / 8 + 64);
  const char* data = text.data();
  char* out = preview.Room(0, 0);
  std::size_t room = preview.size();
  std::size_t written = 0;
  std::size_t lineStart = 0;  // where the line being written starts in the preview
  std::size_t pendingImages = 0;
  auto makeRoom = [&](std::size_t bytes) {
    if (room - written >= bytes) return;
    out = preview.Room(written, bytes);
    room = preview.size();
  };
  auto appendImageLines = [&] {
    for (; pendingImages > 0; --pendingImages) {
      makeRoom(kImageLine.size());
      std::memcpy(out + written, kImageLine.data(), kImageLine.size());
      written += kImageLine.size();
    }
  };
  auto endLine = [&] {
    std::uint64_t number;
    // Most lines do not start with a digit 1 to 9; only the others are read.
    if (written > lineStart && static_cast<unsigned char>(out[lineStart] - '1') < 9 &&
        ReadLineNumber(std::string_view(out + lineStart, written - lineStart), number)) {
      numberLines.emplace_back(number, static_cast<std::int64_t>(lineStart));
    }
    makeRoom(2);
    out[written++] = '\r';
    out[written++] = '\n';
    appendImageLines();
    lineStart = written;
  };

  std::size_t i = 0;
  while (i < text.size()) {
    makeRoom(8);
    if (i + 8 <= text.size()) {
      // Eight bytes go out at once; only those before the first LF or
      // marker count, and the next ones overwrite the rest.
      std::uint64_t word;
      std::memcpy(&word, data + i, 8);
      std::memcpy(out + written, &word, 8);
      const std::uint64_t ordered = LoadEight(data + i);
      const std::uint64_t special = BytesEqual(ordered, '\n') | BytesEqual(ordered, kImageMarker);
      if (special == 0) {
        written += 8;
        i += 8;
        continue;
      }
      const std::size_t plain = FirstMarkedByte(special);
      written += plain;
      i += plain;
    } else if (data[i] != '\n' && data[i] != static_cast<char>(kImageMarker)) {
      out[written++] = data[i++];
      continue;
    }
    if (data[i] == '\n') {
      endLine();
      ++i;
    } else {
      // A block cut short by the end of the file takes what is left.
      ++pendingImages;
      i += std::min(kImageBlockSize, text.size() - i);
    }
  }
  // Blocks with no LF after them: their marks go at the end.
  appendImageLines();
  return preview.Take(written);
}

}  // namespace

Preview BuildPreview(std::string_view ldvBytes, const std::vector<std::int64_t>& offsets) {
  Preview preview;
  std::int64_t start = offsets.empty() ? 0 : offsets[0];
  start = std::clamp<std::int64_t>(start, 0, static_cast<std::int64_t>(ldvBytes.size()));
  std::vector<NumberLine> numberLines;
  preview.text = WritePreviewText(ldvBytes.substr(static_cast<std::size_t>(start)), numberLines);

  // Each paragraph is looked for after the one before.  The text is read as
  // if CR LF stood before it, so a number line that opens it is found too.
  const std::int64_t npar = std::max<std::int64_t>(0, static_cast<std::int64_t>(offsets.size()) - 2);
  preview.offsets.assign(static_cast<std::size_t>(npar) + 2, 0);
  const NumberLineIndex index = SortNumberLines(std::move(numberLines));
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
