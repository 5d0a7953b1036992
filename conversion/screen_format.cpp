#include "conversion/screen_format.h"

#include <cstring>

#include "conversion/marks.h"
#include "text/byte_words.h"
#include "text/text.h"

namespace tw {
namespace {

// The last blank of line[from, to), or kNotFound.  It looks at eight bytes
// at a time from the end, since in prose the last blank of a screen line is
// seldom far from its end.
std::size_t LastBlank(const char* line, std::size_t from, std::size_t to) {
  std::size_t wordEnd = to;
  while (wordEnd > from) {
    if (wordEnd < 8) {
      for (std::size_t k = wordEnd; k > from; --k) {
        if (line[k - 1] == ' ') return k - 1;
      }
      return kNotFound;
    }
    const std::size_t at = wordEnd - 8;
    std::uint64_t blanks = BytesEqual(LoadEight(line + at), ' ');
    if (at < from) blanks &= ~std::uint64_t{0} << (8 * (from - at));  // bytes before `from` do not count
    if (blanks != 0) return at + LastMarkedByte(blanks);
    wordEnd = at;
  }
  return kNotFound;
}

// True when line[from, to) can be a number line's number: digits only, the
// first not 0.  `size` bytes of `line` may be read.  In a book of figures
// about every other screen line starts with a digit: the first eight bytes
// are judged together, without a branch on any of them, so that the answer,
// nearly always no, costs one step that the processor foresees.
bool HoldsOnlyANumber(const char* line, std::size_t from, std::size_t to, std::size_t size) {
  const std::size_t length = to - from;
  std::size_t at = from;
  if (from + 8 <= size) {
    const std::uint64_t word = LoadEight(line + from);
    std::uint64_t others = NonDigitBytes(word) | (BytesEqual(word, '0') & 0x80);  // the first byte not 0
    if (length < 8) others &= (std::uint64_t{1} << (8 * length)) - 1;            // bytes from `to` on do not count
    if ((others | static_cast<std::uint64_t>(length == 0)) != 0) return false;
    at = from + 8;
  } else if (length == 0 || line[from] == '0') {
    return false;
  }
  for (; at < to; ++at) {
    if (static_cast<unsigned char>(line[at] - '0') >= 10) return false;
  }
  return true;
}

// WrapLineInPlace that, given `numberLines`, adds `base` plus the start of
// each screen line it made that holds only a number: a line with a break of
// the wrap before or after it.
void WrapInPlace(char* line, std::size_t size, std::size_t width, std::size_t base,
                 std::vector<std::size_t>* numberLines) {
  // Fight lines are read as a whole by the reader; a zero width cannot be met.
  if ((size > 0 && line[0] == kFightMark) || width == 0) return;
  std::size_t start = 0;       // first character not yet placed
  std::size_t scanned = 0;     // characters examined for blanks so far
  std::size_t lastBlank = kNotFound;
  bool midWord = false;        // the last piece was placed without a line break
  std::size_t lineStart = 0;   // where the screen line being made starts
  auto breakAt = [&](std::size_t blank) {
    line[blank] = '\n';
    if (numberLines && HoldsOnlyANumber(line, lineStart, blank, size)) numberLines->push_back(base + lineStart);
    lineStart = blank + 1;
    start = blank + 1;
  };
  while (size - start > width) {
    // The window [start, start + width) only moves forward, and only its last
    // blank counts: the new part of it is searched from its end, and when it
    // holds no blank the last one before it still is the last.  Each byte is
    // looked at once at most.  A break turns the blank behind it into the
    // LF, so the bytes that change are never read again.
    const std::size_t end = start + width;
    const std::size_t blank = LastBlank(line, scanned, end);
    if (blank != kNotFound) lastBlank = blank;
    scanned = end;
    if (lastBlank == kNotFound || lastBlank < start) {
      if (!midWord && line[end] == ' ') {
        // A word of exactly the screen's width: the blank after it is the
        // break, or the line would run on past the screen.
        breakAt(end);
        continue;
      }
      // A word longer than the screen stays whole: its pieces follow each other.
      start = end;
      midWord = true;
    } else {
      breakAt(lastBlank);
      midWord = false;
    }
  }
  // The last screen line follows a break of the wrap when there was one.
  if (numberLines && lineStart > 0 && HoldsOnlyANumber(line, lineStart, size, size)) {
    numberLines->push_back(base + lineStart);
  }
}

// Wraps every piece of `size` bytes from `from` (pieces end at each LF, the
// last at the end) into `to`, which may be `from` itself.  The LFs are found
// eight bytes at a time, since many lines are short and a byte search per
// line would cost more than the line.  Progress is posted as if after every
// piece: only where the rounded position can change is it worked out.
void WrapPieces(const char* from, char* to, std::size_t size, ProgressReporter* progress,
                std::vector<std::size_t>* numberLines) {
  // The count of pieces only matters to the progress.
  const std::uint64_t pieces = progress ? CountBytesWide(std::string_view(from, size), '\n') + 1 : 0;
  std::uint64_t done = 0;
  std::uint64_t nextCheck = 0;
  std::size_t start = 0;
  auto endPiece = [&](std::size_t end) {
    if (end - start > kScreenColumns) WrapInPlace(to + start, end - start, kScreenColumns, start, numberLines);
    start = end + 1;
    ++done;
    if (progress && done >= nextCheck) {
      ReportProgress(*progress, done, pieces);
      nextCheck = NextProgressCheck(*progress, pieces);
    }
  };
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    if (to != from) std::memcpy(to + i, from + i, 8);
    for (std::uint64_t hits = BytesEqual(LoadEight(from + i), '\n'); hits != 0; hits &= hits - 1) {
      endPiece(i + FirstMarkedByte(hits));
    }
  }
  for (; i < size; ++i) {
    to[i] = from[i];
    if (from[i] == '\n') endPiece(i);
  }
  endPiece(size);
}

}  // namespace

void WrapLineInPlace(char* line, std::size_t size, std::size_t width) {
  WrapInPlace(line, size, width, 0, nullptr);
}

std::string WrapLine(std::string_view line, std::size_t width) {
  std::string out(line);
  WrapLineInPlace(out.data(), out.size(), width);
  return out;
}

std::string FormatForScreen(std::string_view text, ProgressReporter* progress,
                            std::vector<std::size_t>* wrapNumberLines) {
  std::string out;
  out.resize(text.size() + 1);
  WrapPieces(text.data(), out.data(), text.size(), progress, wrapNumberLines);
  out.back() = '\n';
  return out;
}

void FormatForScreenInPlace(std::string& text, ProgressReporter* progress, std::vector<std::size_t>* wrapNumberLines) {
  WrapPieces(text.data(), text.data(), text.size(), progress, wrapNumberLines);
  text.push_back('\n');
}

}  // namespace tw
