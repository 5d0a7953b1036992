#include "conversion/book_file.h"

#include <algorithm>

#include "text/text.h"

namespace tw {
namespace {

// The caller refuses books too large for 3 bytes; the clamp only keeps a
// wrong value from wrapping round.
void WriteOffset(std::int64_t v, char* bytes) {
  v = std::clamp<std::int64_t>(v, 0, kMaxBookFileSize - 1);
  bytes[0] = static_cast<char>((v >> 16) & 0xFF);
  bytes[1] = static_cast<char>((v >> 8) & 0xFF);
  bytes[2] = static_cast<char>(v & 0xFF);
}

// The offset table: entries 0 to NPAR + 1, then a last entry of 0.  The
// entries become file offsets: a position p of the LF before a number line
// becomes the offset of the byte after it; position 0 becomes the start of
// the text.
std::string OffsetTable(ParagraphTable& table) {
  const std::int64_t tableSize = 3 * (static_cast<std::int64_t>(table.entries.size()) + 1);
  std::string bytes(static_cast<std::size_t>(tableSize), '\0');
  char* at = bytes.data();
  for (std::int64_t& entry : table.entries) {
    entry += tableSize;
    WriteOffset(entry, at);
    at += 3;
  }
  return bytes;
}

// The table, then the text, in one allocation of their size.
std::string TableAndText(std::string_view offsets, std::string_view text) {
  std::string bytes;
  bytes.reserve(offsets.size() + text.size());
  bytes.append(offsets).append(text);
  return bytes;
}

}  // namespace

std::string EncodeOffset(std::int64_t v) {
  std::string bytes(3, '\0');
  WriteOffset(v, bytes.data());
  return bytes;
}

std::string BuildBookBytes(std::string_view text, ParagraphTable& table) { return TableAndText(OffsetTable(table), text); }

void BuildBookBytesInPlace(std::string& text, ParagraphTable& table) {
  const std::string offsets = OffsetTable(table);
  if (text.capacity() - text.size() >= offsets.size()) {
    text.insert(0, offsets);
  } else {
    // Made anew at its size: an insert would take twice the text's room.
    text = TableAndText(offsets, text);
  }
}

std::string BookFileName(std::string_view bookCode) { return UpperText(bookCode) + ".LDV"; }

}  // namespace tw
