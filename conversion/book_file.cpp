#include "conversion/book_file.h"

#include <algorithm>

#include "text/text.h"

namespace tw {

std::string EncodeOffset(std::int64_t v) {
  // The caller refuses books too large for 3 bytes; the clamp only keeps a
  // wrong value from wrapping round.
  v = std::clamp<std::int64_t>(v, 0, kMaxBookFileSize - 1);
  std::string bytes(3, '\0');
  bytes[0] = static_cast<char>((v >> 16) & 0xFF);
  bytes[1] = static_cast<char>((v >> 8) & 0xFF);
  bytes[2] = static_cast<char>(v & 0xFF);
  return bytes;
}

std::string BuildBookBytes(std::string_view text, ParagraphTable& table) {
  // One 3-byte entry per table entry, then a last entry of 0.
  const std::int64_t tableSize = 3 * (static_cast<std::int64_t>(table.entries.size()) + 1);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(tableSize) + text.size());
  for (std::int64_t& entry : table.entries) {
    // A position p of the LF before a number line becomes the offset of the
    // byte after it; position 0 becomes the start of the text.
    entry += tableSize;
    bytes.append(EncodeOffset(entry));
  }
  bytes.append(EncodeOffset(0));
  bytes.append(text);
  return bytes;
}

std::string BookFileName(std::string_view bookCode) { return UpperText(bookCode) + ".LDV"; }

}  // namespace tw
