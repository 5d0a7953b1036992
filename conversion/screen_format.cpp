#include "conversion/screen_format.h"

#include "text/text.h"

namespace tw {

std::string WrapLine(std::string_view line, std::size_t width) {
  // Fight lines are read as a whole by the reader; a zero width cannot be met.
  if ((!line.empty() && line[0] == '^') || width == 0) return std::string(line);
  std::string out;
  out.reserve(line.size() + line.size() / width + 1);
  std::size_t start = 0;       // first character not yet placed
  std::size_t scanned = 0;     // characters examined for blanks so far
  std::size_t lastBlank = kNotFound;
  bool midWord = false;        // the last piece was placed without a line break
  while (line.size() - start > width) {
    // The window [start, start + width) only moves forward, so one pass over
    // the line finds the last blank of every window.
    const std::size_t end = start + width;
    for (; scanned < end; ++scanned) {
      if (line[scanned] == ' ') lastBlank = scanned;
    }
    if (lastBlank == kNotFound || lastBlank < start) {
      if (!midWord && line[end] == ' ') {
        // A word of exactly the screen's width: the blank after it is the
        // break, or the line would run on past the screen.
        out.append(line.substr(start, width));
        out.push_back('\n');
        start = end + 1;
        continue;
      }
      // A word longer than the screen stays whole: its pieces follow each other.
      out.append(line.substr(start, width));
      start = end;
      midWord = true;
    } else {
      out.append(line.substr(start, lastBlank - start));
      out.push_back('\n');
      start = lastBlank + 1;
      midWord = false;
    }
  }
  out.append(line.substr(start));
  return out;
}

std::string FormatForScreen(std::string_view text, ProgressReporter* progress) {
  const std::uint64_t pieces = CountByte(text, '\n') + 1;
  std::string out;
  out.reserve(text.size() + text.size() / kScreenColumns + 2);
  std::size_t start = 0;
  for (std::uint64_t k = 1; k <= pieces; ++k) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    if (piece.size() > kScreenColumns) {
      out.append(WrapLine(piece, kScreenColumns));
    } else {
      out.append(piece);
    }
    out.push_back('\n');
    start = end + 1;
    if (progress) ReportProgress(*progress, k, pieces);
  }
  return out;
}

}  // namespace tw
