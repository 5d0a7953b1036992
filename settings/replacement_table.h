// The replacement table: ordered (search, replacement) pairs that the
// normalisation applies to the raw text, and its file.
//
// File: a count line (-1 for an empty table), then a search line and a
// replacement line per pair, every line ended by CR LF, bytes as they are.
// On reading, a line ends at CR (an LF right after it is skipped) or at a bare
// LF; a byte 0x1A ends the data; lines the count asks for but the file lacks
// read as empty texts.
//
// The program writes the file in Windows-1252.  A hand-edited file saved in
// UTF-8 with a byte-order mark is read as UTF-8, and a pair holding a
// character that Windows-1252 lacks is left out and named, never changed: an
// arrow read as "?" would replace every question mark of the book.  Without
// the mark a file is read byte for byte, as the program wrote it: some
// Windows-1252 texts are valid UTF-8 too, and a guess would change them.
//
// A table file that exists but cannot be read (a folder, a FIFO, no rights)
// is never replaced: the load says so and the save refuses.  The functions
// share no state; any thread may call them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw {

struct ReplacementPair {
  std::string search;
  std::string replacement;
  bool operator==(const ReplacementPair&) const = default;
};
using ReplacementTable = std::vector<ReplacementPair>;

// Hand-edited counts beyond this are capped, so a typo cannot allocate
// billions of pairs.
inline constexpr std::size_t kMaxReplacementPairs = 10000;

// The six built-in pairs (typographic apostrophe, degree sign, guillemets).
ReplacementTable DefaultReplacementTable();

// A pair of a UTF-8 table file that could not be kept.
struct LeftOutPair {
  std::size_t number = 0;   // its place in the file, from 1
  std::string search;       // UTF-8, as the file has them
  std::string replacement;
  std::u32string missing;   // the characters Windows-1252 lacks, each once
  bool operator==(const LeftOutPair&) const = default;
};

struct ParsedReplacementTable {
  ReplacementTable table;
  std::vector<LeftOutPair> leftOut;
};

// Parses the bytes of a table file.
ParsedReplacementTable ParseReplacementTableFile(std::string_view bytes);

// ParseReplacementTableFile(bytes).table.
ReplacementTable ParseReplacementTable(std::string_view bytes);

// The bytes of the table file.  A text cannot hold a line break or the byte
// 0x1A in this format: each such break (CR LF, CR or LF) and each 0x1A is
// written as one blank, so no later pair shifts when the file is read back.
std::string SerializeReplacementTable(const ReplacementTable& table);

// The form in which a text survives a save and load (see above).
std::string StorableReplacementText(std::string_view text);

struct LoadedReplacementTable {
  ReplacementTable table;
  std::vector<LeftOutPair> leftOut;
  bool unreadable = false;  // the file exists but could not be read
  std::string error;        // why, when unreadable (UTF-8)
};

// The table of the file; the defaults when the file does not exist, and the
// defaults with `unreadable` set when it exists but cannot be read.
LoadedReplacementTable LoadReplacementTableFile(const std::string& path);

// LoadReplacementTableFile(path).table.
ReplacementTable LoadReplacementTable(const std::string& path);

// Writes the table atomically.  False, with the old file intact and the
// reason in `*error`, when it cannot be written or when the path exists but
// cannot be read.
bool SaveReplacementTable(const std::string& path, const ReplacementTable& table, std::string* error = nullptr);

}  // namespace tw
