#include "window_core/toc_navigation.h"

#include "text/text.h"

namespace tw {

std::optional<std::size_t> TocRowPosition(std::span<const std::int64_t> previewOffsets, std::int64_t row) {
  if (row < 0 || static_cast<std::uint64_t>(row) >= previewOffsets.size()) return std::nullopt;
  std::int64_t position = previewOffsets[static_cast<std::size_t>(row)];
  if (position < 0) return std::nullopt;
  return static_cast<std::size_t>(position);
}

std::string TocRowNumber(std::int64_t row) { return NumberText(row); }

std::optional<std::int64_t> TocRowForTyped(std::string_view typed, std::int64_t rowCount) {
  if (typed.empty() || rowCount <= 0) return std::nullopt;
  for (char c : typed) {
    if (!IsDigit(c)) return std::nullopt;
  }
  // Rows hold 0, 1, 2 ... in order, so the first number that begins with the
  // typed digits is those digits themselves, or (for "0...") only row 0 when
  // nothing follows the 0.
  if (typed[0] == '0') {
    if (typed.size() == 1) return 0;
    return std::nullopt;
  }
  std::int64_t value = 0;
  for (char c : typed) {
    if (value > rowCount) return std::nullopt;  // beyond every row; no overflow either
    value = value * 10 + (c - '0');
  }
  if (value < rowCount) return value;
  return std::nullopt;
}

}  // namespace tw
