#include "conversion/preview.h"

#include <algorithm>
#include <cstring>

#include "conversion/bitmaps.h"
#include "conversion/marks.h"
#include "conversion/number_lines.h"
#include "text/byte_words.h"
#include "text/growing_text.h"
#include "text/text.h"

namespace tw {
namespace {

const std::string kImageLine = std::string(kPreviewImage) + "\r\n";

// A paragraph's place in the book text (its book-file offset less the
// table's size) and the start of the preview line made from the text's line
// there, -1 until that line is written.
struct ParagraphPlace {
  std::size_t textOffset;
  std::size_t paragraph;
  std::int64_t previewLine = -1;
};

bool ByTextOffset(const ParagraphPlace& a, const ParagraphPlace& b) { return a.textOffset < b.textOffset; }

// The preview text of a book text, in one pass.  The text without its image
// blocks is read line by line; every LF becomes CR LF and is followed by an
// "[IMAGE]" line for each block met since the LF before.  `places`, ordered
// by their offsets, get the preview line of each place that starts a line.
std::string WritePreviewText(std::string_view text, std::vector<ParagraphPlace>& places) {
  GrowingText preview(text.size() + text.size() / 8 + 64);
  const char* data = text.data();
  char* out = preview.Room(0, 0);
  std::size_t room = preview.size();
  std::size_t written = 0;
  std::size_t pendingImages = 0;
  std::size_t nextPlace = 0;
  // A line of the text starts at `textOffset`: the places before it fall
  // inside a line (or a block) and get none.
  auto startLine = [&](std::size_t textOffset) {
    for (; nextPlace < places.size() && places[nextPlace].textOffset <= textOffset; ++nextPlace) {
      ParagraphPlace& place = places[nextPlace];
      if (place.textOffset == textOffset) place.previewLine = static_cast<std::int64_t>(written);
    }
  };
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
  // `lf`: the text's LF that ends the line.
  auto endLine = [&](std::size_t lf) {
    makeRoom(2);
    out[written++] = '\r';
    out[written++] = '\n';
    appendImageLines();
    startLine(lf + 1);
  };

  startLine(0);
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
      endLine(i);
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

// True when the preview line at `at` holds only `number`, ended by CR LF.
bool HoldsNumberLine(std::string_view preview, std::size_t at, std::uint64_t number) {
  // The longest number a line can hold, and its CR LF.
  constexpr std::size_t kReach = 20;
  const std::string_view line = preview.substr(std::min(at, preview.size()), kReach);
  const std::size_t cr = line.find("\r\n");
  std::uint64_t read = 0;
  return cr != std::string_view::npos && ReadLineNumber(line.substr(0, cr), read) && read == number;
}

}  // namespace

Preview BuildPreview(std::string_view ldvBytes, const std::vector<std::int64_t>& offsets) {
  Preview preview;
  std::int64_t start = offsets.empty() ? 0 : offsets[0];
  start = std::clamp<std::int64_t>(start, 0, static_cast<std::int64_t>(ldvBytes.size()));
  const std::int64_t npar = std::max<std::int64_t>(0, static_cast<std::int64_t>(offsets.size()) - 2);

  // A paragraph stands where the book file's table says, as the reader finds
  // it: the preview line there, when it holds the paragraph's number, is its
  // start.  The text alone could not tell a number line of the book from a
  // number that the screen wrap put on a line of its own.
  std::vector<ParagraphPlace> places;
  places.reserve(static_cast<std::size_t>(npar));
  for (std::int64_t n = 1; n <= npar; ++n) {
    const std::int64_t offset = offsets[static_cast<std::size_t>(n)];
    if (offset >= start) places.push_back({static_cast<std::size_t>(offset - start), static_cast<std::size_t>(n)});
  }
  // Found paragraphs rise through the text; a missing one's entry is the
  // start of the text or a place past a picture, out of that order.
  std::sort(places.begin(), places.end(), ByTextOffset);
  preview.text = WritePreviewText(ldvBytes.substr(static_cast<std::size_t>(start)), places);

  // As in the paragraph search, each paragraph counts only after the one
  // before: a missing paragraph's entry may hold its number standing before
  // its predecessor, at the start of the text.
  preview.offsets.assign(static_cast<std::size_t>(npar) + 2, 0);
  std::vector<std::int64_t> lineOf(static_cast<std::size_t>(npar) + 1, -1);
  for (const ParagraphPlace& place : places) lineOf[place.paragraph] = place.previewLine;
  std::int64_t minDigit = 0;
  for (std::int64_t n = 1; n <= npar; ++n) {
    const std::int64_t line = lineOf[static_cast<std::size_t>(n)];
    if (line < minDigit) continue;
    if (!HoldsNumberLine(preview.text, static_cast<std::size_t>(line), static_cast<std::uint64_t>(n))) continue;
    preview.offsets[static_cast<std::size_t>(n)] = line;
    minDigit = line + 1;
  }
  preview.offsets.back() = std::max<std::int64_t>(0, static_cast<std::int64_t>(preview.text.size()) - 1);
  return preview;
}

}  // namespace tw
