// The table of contents as the window uses it: row i stands for paragraph i
// (row 0 for the introduction), its first column holds the number without
// leading blanks, and choosing a row shows that paragraph's place in the
// preview.  Plain functions, any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tw {

// The preview position row `row` goes to; none for a row that the offsets
// do not reach (nothing happens then).
std::optional<std::size_t> TocRowPosition(std::span<const std::int64_t> previewOffsets, std::int64_t row);

// The first column's text of row `row`: "12".
std::string TocRowNumber(std::int64_t row);

// The type-ahead search of the list: the first of `rowCount` rows whose
// number begins with `typed` (typing 12 finds paragraph 12, typing 0 the
// introduction); none when no row does or `typed` is empty.
std::optional<std::int64_t> TocRowForTyped(std::string_view typed, std::int64_t rowCount);

}  // namespace tw
