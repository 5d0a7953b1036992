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

// The line of a paragraph whose place starts no line of the text.
constexpr std::int64_t kNoLine = -1;

// The paragraphs' places in the book text (their book-file offsets less the
// table's size), met in the order of the text.  Found paragraphs rise
// through the text with their numbers and are walked straight from the
// table; a place below the one before (a missing paragraph's entry: the
// start of the text, or a place past a picture) is one of the few kept
// apart, in their own order.  Entries before the text are no place.
class PlacesInTextOrder {
 public:
  PlacesInTextOrder(const std::vector<std::int64_t>& offsets, std::int64_t start, std::size_t npar)
      : offsets_(offsets), start_(start), npar_(npar) {
    std::size_t last = 0;
    for (std::size_t n = 1; n <= npar_; ++n) {
      if (!IsPlace(n)) continue;
      if (TextOffset(n) >= last) {
        last = TextOffset(n);
      } else {
        apart_.push_back(n);
      }
    }
    std::sort(apart_.begin(), apart_.end(), [this](std::size_t a, std::size_t b) { return TextOffset(a) < TextOffset(b); });
  }

  // A line of the text starts at `textOffset`: calls found(paragraph) for
  // each place there.  The places before it fall inside a line (or a block)
  // and are passed over.  The offsets asked for rise.
  template <typename Found>
  void AtLineStart(std::size_t textOffset, Found&& found) {
    for (; nextRising_ <= npar_; ++nextRising_) {
      if (!IsPlace(nextRising_) || TextOffset(nextRising_) < lastRising_) continue;  // no place, or one kept apart
      if (TextOffset(nextRising_) > textOffset) break;
      lastRising_ = TextOffset(nextRising_);
      if (lastRising_ == textOffset) found(nextRising_);
    }
    for (; nextApart_ < apart_.size() && TextOffset(apart_[nextApart_]) <= textOffset; ++nextApart_) {
      if (TextOffset(apart_[nextApart_]) == textOffset) found(apart_[nextApart_]);
    }
  }

 private:
  bool IsPlace(std::size_t n) const { return offsets_[n] >= start_; }
  std::size_t TextOffset(std::size_t n) const { return static_cast<std::size_t>(offsets_[n] - start_); }

  const std::vector<std::int64_t>& offsets_;
  const std::int64_t start_;
  const std::size_t npar_;
  std::vector<std::size_t> apart_;  // paragraphs, by their places
  std::size_t nextRising_ = 1;
  std::size_t lastRising_ = 0;
  std::size_t nextApart_ = 0;
};

// The longest preview of `text`: each LF gains a CR, and a picture's block
// becomes a shorter "[IMAGE]" line, but for one cut short by the end.
std::size_t MostPreviewBytes(std::string_view text) {
  return text.size() + CountBytesWide(text, '\n') + kImageLine.size();
}

// The preview text of a book text, in one pass.  The text without its image
// blocks is read line by line; every LF becomes CR LF and is followed by an
// "[IMAGE]" line for each block met since the LF before.  Each paragraph
// whose place starts a line gets that line's start in `lines`.
std::string WritePreviewText(std::string_view text, PlacesInTextOrder& places, std::vector<std::int64_t>& lines) {
  GrowingText preview(MostPreviewBytes(text));
  const char* data = text.data();
  char* out = preview.Room(0, 0);
  std::size_t room = preview.size();
  std::size_t written = 0;
  std::size_t pendingImages = 0;
  auto startLine = [&](std::size_t textOffset) {
    places.AtLineStart(textOffset, [&](std::size_t paragraph) { lines[paragraph] = static_cast<std::int64_t>(written); });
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
  const std::size_t npar = offsets.size() < 2 ? 0 : offsets.size() - 2;

  // A paragraph stands where the book file's table says, as the reader finds
  // it: the preview line there, when it holds the paragraph's number, is its
  // start.  The text alone could not tell a number line of the book from a
  // number that the screen wrap put on a line of its own.  Each paragraph's
  // line is written where its preview offset goes, then kept or not.
  preview.offsets.assign(npar + 2, kNoLine);
  PlacesInTextOrder places(offsets, start, npar);
  preview.text = WritePreviewText(ldvBytes.substr(static_cast<std::size_t>(start)), places, preview.offsets);

  // As in the paragraph search, each paragraph counts only after the one
  // before: a missing paragraph's entry may hold its number standing before
  // its predecessor, at the start of the text.
  std::int64_t minDigit = 0;
  for (std::size_t n = 1; n <= npar; ++n) {
    std::int64_t& line = preview.offsets[n];
    if (line >= minDigit && HoldsNumberLine(preview.text, static_cast<std::size_t>(line), n)) {
      minDigit = line + 1;
    } else {
      line = 0;
    }
  }
  preview.offsets.front() = 0;
  preview.offsets.back() = std::max<std::int64_t>(0, static_cast<std::int64_t>(preview.text.size()) - 1);
  return preview;
}

}  // namespace tw
