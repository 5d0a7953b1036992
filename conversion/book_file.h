// The .LDV book file: a table of 3-byte big-endian offsets, one per
// paragraph, then the book text.  See doc/book-format.md.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "conversion/paragraphs.h"

namespace tw {

// 3-byte offsets address less than this; a larger book file is not written.
inline constexpr std::int64_t kMaxBookFileSize = std::int64_t{1} << 24;

// Three bytes, most significant first; v must be below 2^24.
std::string EncodeOffset(std::int64_t v);

// Turns the text positions of `table` into file offsets (in place) and
// returns the bytes of the book file: entries 0 to NPAR + 1, a last entry 0,
// then the text.
std::string BuildBookBytes(std::string_view text, ParagraphTable& table);

// BuildBookBytes that turns `text` itself into the book file's bytes: the
// table goes in front of the text where it lies, so no second copy of the
// book is made when the text has room for the table.
void BuildBookBytesInPlace(std::string& text, ParagraphTable& table);

// The name of the book file: the book code upper-cased, then ".LDV".
std::string BookFileName(std::string_view bookCode);

}  // namespace tw
