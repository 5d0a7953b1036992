#include "settings/profile_file.h"

#include <cstring>

#include "text/files.h"
#include "text/text.h"

namespace tw {
namespace {

// One line of the profile: its content, without the LF that ends it nor a CR
// right before that LF.  `end` is past the line end (or the end of the text).
struct Line {
  std::size_t begin = 0;
  std::size_t contentEnd = 0;
  std::size_t end = 0;
  bool hasLineEnd = false;
};

// Walks the profile line by line; each line is visited once, so every scan
// below is linear in the size of the text.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  bool Next(Line& line) {
    if (pos_ >= text_.size()) return false;
    line.begin = pos_;
    const void* lf = std::memchr(text_.data() + pos_, '\n', text_.size() - pos_);
    if (lf == nullptr) {
      line.contentEnd = line.end = text_.size();
      line.hasLineEnd = false;
    } else {
      std::size_t at = static_cast<const char*>(lf) - text_.data();
      line.contentEnd = (at > pos_ && text_[at - 1] == '\r') ? at - 1 : at;
      line.end = at + 1;
      line.hasLineEnd = true;
    }
    pos_ = line.end;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

enum class LineKind { kEmpty, kComment, kHeader, kKey, kOther };

struct ParsedLine {
  LineKind kind = LineKind::kOther;
  std::string_view name;   // section name (header) or key (key line), trimmed
  std::string_view value;  // key line: the value, trimmed and cut
};

ParsedLine ParseLine(std::string_view content) {
  ParsedLine parsed;
  std::string_view rest = TrimLeadingBlanks(content);
  if (TrimTrailingBlanks(rest).empty()) {
    parsed.kind = LineKind::kEmpty;
  } else if (rest.front() == ';') {
    parsed.kind = LineKind::kComment;
  } else if (rest.front() == '[') {
    parsed.kind = LineKind::kHeader;
    std::string_view inside = rest.substr(1);
    std::size_t close = inside.find(']');
    parsed.name = TrimBlanks(inside.substr(0, close));
  } else if (std::size_t eq = rest.find('='); eq != std::string_view::npos) {
    parsed.kind = LineKind::kKey;
    parsed.name = TrimBlanks(rest.substr(0, eq));
    parsed.value = TrimBlanks(rest.substr(eq + 1)).substr(0, kMaxProfileValue);
  }
  return parsed;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerByte(a[i]) != LowerByte(b[i])) return false;
  }
  return true;
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

bool StorableSection(std::string_view section) {
  return !HasLineBreak(section) && section.find(']') == std::string_view::npos;
}

bool StorableKey(std::string_view key) {
  if (HasLineBreak(key) || key.find('=') != std::string_view::npos) return false;
  std::string_view trimmed = TrimLeadingBlanks(key);
  return trimmed.empty() || (trimmed.front() != ';' && trimmed.front() != '[');
}

// The line end that new lines get: the one the file already uses.
std::string_view LineEndOf(std::string_view profile) {
  std::size_t lf = profile.find('\n');
  if (lf == std::string_view::npos || (lf > 0 && profile[lf - 1] == '\r')) return "\r\n";
  return "\n";
}

// Calls visit(key, value) for each key line of the first section named
// `section`; visit returns false to stop.
template <typename Visit>
void VisitSection(std::string_view profile, std::string_view section, Visit visit) {
  std::string_view wanted = TrimBlanks(section);
  LineReader reader(profile);
  Line line;
  bool inside = false;
  while (reader.Next(line)) {
    ParsedLine parsed = ParseLine(profile.substr(line.begin, line.contentEnd - line.begin));
    if (parsed.kind == LineKind::kHeader) {
      if (inside) return;  // the first section of that name is the only one read
      inside = SameName(parsed.name, wanted);
    } else if (inside && parsed.kind == LineKind::kKey) {
      if (!visit(parsed.name, parsed.value)) return;
    }
  }
}

}  // namespace

std::string StorableProfileValue(std::string_view value) {
  std::string out(value);
  for (char& c : out) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

std::string ProfileValue(std::string_view profile, std::string_view section, std::string_view key,
                         std::string_view fallback) {
  std::string_view wanted = TrimBlanks(key);
  std::string_view found;
  bool isFound = false;
  VisitSection(profile, section, [&](std::string_view name, std::string_view value) {
    if (!SameName(name, wanted)) return true;
    found = value;
    isFound = true;
    return false;
  });
  return std::string(isFound ? found : fallback);
}

std::vector<ProfileEntry> ProfileSectionEntries(std::string_view profile, std::string_view section) {
  std::vector<ProfileEntry> entries;
  VisitSection(profile, section, [&](std::string_view name, std::string_view value) {
    entries.push_back({name, value});
    return true;
  });
  return entries;
}

std::string ProfileWithValue(std::string_view profile, std::string_view section, std::string_view key,
                             std::string_view value) {
  if (!StorableSection(section) || !StorableKey(key)) return std::string(profile);
  const std::string_view lineEnd = LineEndOf(profile);
  const std::string keyLine = std::string(key) + "=" + StorableProfileValue(value);
  const std::string_view wantedSection = TrimBlanks(section);
  const std::string_view wantedKey = TrimBlanks(key);

  // Puts `inserted` at `at`, after giving the line that ends there a line end
  // when it has none (only the last line of the text can lack one).  A CR
  // that ends that line is part of its content, and stays so: it gets a whole
  // CR LF after it.
  auto insertAt = [&](std::size_t at, bool lineEndMissing, std::string_view inserted) {
    std::string out;
    out.reserve(profile.size() + inserted.size() + 4);
    out.append(profile.substr(0, at));
    if (lineEndMissing) out.append(at > 0 && profile[at - 1] == '\r' ? std::string_view("\r\n") : lineEnd);
    out.append(inserted);
    out.append(profile.substr(at));
    return out;
  };

  LineReader reader(profile);
  Line line;
  bool inside = false;
  Line lastFilled;  // last non-empty line of the section, its header at least
  while (reader.Next(line)) {
    ParsedLine parsed = ParseLine(profile.substr(line.begin, line.contentEnd - line.begin));
    if (parsed.kind == LineKind::kHeader) {
      if (inside) break;
      inside = SameName(parsed.name, wantedSection);
      if (inside) lastFilled = line;
      continue;
    }
    if (!inside) continue;
    if (parsed.kind == LineKind::kKey && SameName(parsed.name, wantedKey)) {
      std::string out;
      out.reserve(profile.size() + keyLine.size());
      out.append(profile.substr(0, line.begin));
      out.append(keyLine);
      out.append(profile.substr(line.contentEnd));
      return out;
    }
    if (parsed.kind != LineKind::kEmpty) lastFilled = line;
  }
  if (inside) {
    return insertAt(lastFilled.end, !lastFilled.hasLineEnd, keyLine + std::string(lineEnd));
  }
  std::string added = "[" + std::string(section) + "]" + std::string(lineEnd) + keyLine + std::string(lineEnd);
  bool lastLacksEnd = !profile.empty() && profile.back() != '\n';
  return insertAt(profile.size(), lastLacksEnd, added);
}

std::string ReadProfileString(std::string_view section, std::string_view key, std::string_view fallback,
                              const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return std::string(fallback);
  return ProfileValue(bytes, section, key, fallback);
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        const std::string& path, std::string* error) {
  return WriteProfileStrings(section, {ProfileEntry{key, value}}, path, error);
}

bool WriteProfileStrings(std::string_view section, const std::vector<ProfileEntry>& entries, const std::string& path,
                         std::string* error) {
  for (const ProfileEntry& entry : entries) {
    if (!StorableSection(section) || !StorableKey(entry.key)) {
      if (error) *error = "the name cannot be stored in a profile file";
      return false;
    }
  }
  std::string bytes;
  // A file that exists but cannot be read must not be replaced by a few keys.
  if (!ReadWholeFile(path, bytes) && FileExists(path)) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  for (const ProfileEntry& entry : entries) bytes = ProfileWithValue(bytes, section, entry.key, entry.value);
  return WriteFileAtomically(path, bytes, error);
}

}  // namespace tw
