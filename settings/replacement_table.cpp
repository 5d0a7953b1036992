#include "settings/replacement_table.h"

#include "text/codepage.h"
#include "text/files.h"
#include "text/text.h"

namespace tw {
namespace {

constexpr char kEndOfData = '\x1A';

// Hands out the lines of a table file one at a time; past the last line it
// gives empty texts, as the count may ask for more lines than there are.
class TableLines {
 public:
  explicit TableLines(std::string_view bytes) : bytes_(bytes.substr(0, bytes.find(kEndOfData))) {}

  std::string_view Next() {
    if (pos_ >= bytes_.size()) return {};
    std::size_t end = bytes_.find_first_of("\r\n", pos_);
    if (end == std::string_view::npos) end = bytes_.size();
    std::string_view line = bytes_.substr(pos_, end - pos_);
    pos_ = end;
    if (pos_ < bytes_.size()) {
      if (bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n') ++pos_;
      ++pos_;
    }
    return line;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

ReplacementTable DefaultReplacementTable() {
  // The guillemets with their inner blank go before the bare ones, so a
  // French quotation loses those blanks.
  return {
      {"\x92", "'"}, {"\xB0", "o"}, {"\xAB ", "\""}, {" \xBB", "\""}, {"\xAB", "\""}, {"\xBB", "\""},
  };
}

ParsedReplacementTable ParseReplacementTableFile(std::string_view bytes) {
  const std::string_view withoutBom = DropUtf8Bom(bytes);
  // Only a byte-order mark says UTF-8: what the program writes is
  // Windows-1252, and some Windows-1252 texts ("Ã©") are valid UTF-8 too, so
  // guessing would change the program's own pairs.
  const bool utf8 = withoutBom.size() != bytes.size();
  TableLines lines(withoutBom);
  std::int64_t count = NumberValue(lines.Next());
  ParsedReplacementTable parsed;
  if (count < 1) return parsed;
  std::size_t pairs = count > static_cast<std::int64_t>(kMaxReplacementPairs) ? kMaxReplacementPairs
                                                                               : static_cast<std::size_t>(count);
  parsed.table.reserve(pairs);
  for (std::size_t i = 0; i < pairs; ++i) {
    std::string_view search = lines.Next();
    std::string_view replacement = lines.Next();
    if (!utf8) {
      parsed.table.push_back({std::string(search), std::string(replacement)});
      continue;
    }
    std::u32string wideSearch = Utf8ToWide(search);
    std::u32string wideReplacement = Utf8ToWide(replacement);
    std::u32string missing = CharactersWithoutWindows1252Form(wideSearch + wideReplacement);
    if (missing.empty()) {
      parsed.table.push_back({WideToWindows1252(wideSearch), WideToWindows1252(wideReplacement)});
    } else {
      parsed.leftOut.push_back({i + 1, std::string(search), std::string(replacement), std::move(missing)});
    }
  }
  return parsed;
}

ReplacementTable ParseReplacementTable(std::string_view bytes) { return ParseReplacementTableFile(bytes).table; }

std::string StorableReplacementText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;  // CR LF is one break
    out.push_back(c == '\r' || c == '\n' || c == kEndOfData ? ' ' : c);
  }
  return out;
}

std::string SerializeReplacementTable(const ReplacementTable& table) {
  std::string out = table.empty() ? std::string("-1") : NumberText(static_cast<std::int64_t>(table.size()));
  out += "\r\n";
  for (const ReplacementPair& pair : table) {
    out += StorableReplacementText(pair.search);
    out += "\r\n";
    out += StorableReplacementText(pair.replacement);
    out += "\r\n";
  }
  return out;
}

LoadedReplacementTable LoadReplacementTableFile(const std::string& path) {
  LoadedReplacementTable loaded;
  std::string bytes;
  if (ReadWholeFile(path, bytes)) {
    ParsedReplacementTable parsed = ParseReplacementTableFile(bytes);
    loaded.table = std::move(parsed.table);
    loaded.leftOut = std::move(parsed.leftOut);
    return loaded;
  }
  loaded.table = DefaultReplacementTable();
  if (FileExists(path)) {
    loaded.unreadable = true;
    loaded.error = "cannot read the replacement table \"" + path + "\"; the built-in pairs are used";
  }
  return loaded;
}

ReplacementTable LoadReplacementTable(const std::string& path) { return LoadReplacementTableFile(path).table; }

bool SaveReplacementTable(const std::string& path, const ReplacementTable& table, std::string* error) {
  // Replacing a file that could not be read would lose the user's pairs.
  std::string bytes;
  if (FileExists(path) && !ReadWholeFile(path, bytes)) {
    if (error) *error = "the replacement table \"" + path + "\" exists but cannot be read, so it is not replaced";
    return false;
  }
  return WriteFileAtomically(path, SerializeReplacementTable(table), error);
}

}  // namespace tw
