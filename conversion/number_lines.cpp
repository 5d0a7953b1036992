#include "conversion/number_lines.h"

#include <algorithm>

#include "text/text.h"

namespace tw {
namespace {

// Numbers longer than this cannot be paragraph numbers of any book that fits
// in memory; they are left out of the index.
constexpr std::size_t kMaxDigits = 18;

bool ReadNumberLine(std::string_view line, std::uint64_t& number) {
  if (line.empty() || line.size() > kMaxDigits || line[0] == '0') return false;
  std::uint64_t value = 0;
  for (char c : line) {
    if (!IsDigit(c)) return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  number = value;
  return true;
}

}  // namespace

NumberLineIndex IndexNumberLines(std::string_view text, std::string_view lineBreak) {
  NumberLineIndex index;
  if (lineBreak.empty()) return index;
  // Each line runs from the end of one line break (or the start of the text)
  // to the start of the next line break; a number line needs both breaks.
  std::size_t lineStart = 0;
  for (;;) {
    std::size_t next = FindText(text, lineBreak, lineStart);
    if (next == kNotFound) break;
    std::uint64_t number;
    if (ReadNumberLine(text.substr(lineStart, next - lineStart), number)) {
      index.lines.emplace_back(number, static_cast<std::int64_t>(lineStart));
    }
    lineStart = next + lineBreak.size();
  }
  std::sort(index.lines.begin(), index.lines.end());
  return index;
}

std::int64_t FindNumberLine(const NumberLineIndex& index, std::uint64_t number, std::int64_t minDigitIndex) {
  auto it = std::lower_bound(index.lines.begin(), index.lines.end(), std::make_pair(number, minDigitIndex));
  if (it == index.lines.end() || it->first != number) return -1;
  return it->second;
}

}  // namespace tw
