// FightLineOrigins of the fight stage: the book check's way from a marked
// line back to the line it came from.
#include <algorithm>
#include <vector>

#include "conversion/fight_marks.h"
#include "text/text.h"

namespace tw {
namespace {

// The lines of a text split at LF (with no empty line after a closing LF),
// read one after another: the line map only ever steps forward.
struct LineWalk {
  std::string_view text;
  std::size_t next = 0;  // where the line after `line` starts
  std::string_view line;
  void Advance() {
    const std::size_t lf = next < text.size() ? text.find('\n', next) : kNotFound;
    const std::size_t end = lf == kNotFound ? text.size() : lf;
    line = next < text.size() ? text.substr(next, end - next) : std::string_view();
    next = end + 1;
  }
};

std::size_t LineCount(std::string_view text) {
  return CountByte(text, '\n') + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

}  // namespace

LineMap FightLineOrigins(std::string_view text, std::string_view marked, std::string_view skillWord,
                                          std::string_view staminaWord) {
  return FightLineOrigins(FindFightHeaders(text, skillWord, staminaWord), marked);
}

FightHeaders FindFightHeaders(std::string_view text, std::string_view skillWord, std::string_view staminaWord) {
  FightHeaders found;
  found.lineCount = LineCount(text);
  if (skillWord.empty() || staminaWord.empty()) return found;
  const std::string header = UpperText(skillWord) + " " + UpperText(staminaWord);
  if (header.find('\n') != std::string::npos) return found;  // no line holds one
  std::size_t line = 0, counted = 0;  // the line of text[counted]
  for (std::size_t at = FindUpperText(text, header); at != kNotFound; at = FindUpperText(text, header, at + 1)) {
    const std::size_t end = at + header.size();
    if ((at > 0 && text[at - 1] != '\n') || (end < text.size() && text[end] != '\n')) continue;
    line += CountByte(text.substr(counted, at - counted), '\n');
    counted = at;
    found.lines.emplace_back(line, std::string(text.substr(at, header.size())));
  }
  return found;
}

LineMap FightLineOrigins(const FightHeaders& before, std::string_view marked) {
  const std::size_t beforeCount = before.lineCount, afterCount = LineCount(marked);
  LineMap origins;
  LineWalk after{marked, 0, {}};
  std::size_t header = 0;  // the first header line at or after line i
  auto headerAt = [&](std::size_t i) -> const std::string* {
    while (header < before.lines.size() && before.lines[header].first < i) ++header;
    return header < before.lines.size() && before.lines[header].first == i ? &before.lines[header].second : nullptr;
  };
  std::size_t i = 0;  // the line of the text before the stage
  for (std::size_t j = 0; j < afterCount; ++j) {
    after.Advance();
    // A header line is dropped unless it opens the text (no LF before it).
    for (const std::string* h = headerAt(i); i > 0 && i + 1 < beforeCount && h != nullptr && *h != after.line;
         h = headerAt(i)) {
      ++i;
    }
    origins.Append(std::min(i, beforeCount == 0 ? 0 : beforeCount - 1));
    ++i;
  }
  return origins;
}

}  // namespace tw
