// FightLineOrigins of the fight stage: the book check's way from a marked
// line back to the line it came from.
#include <algorithm>
#include <vector>

#include "conversion/fight_marks.h"
#include "text/text.h"

namespace tw {
namespace {

// UpperText(line) == header, without a copy of every line that differs.
bool IsHeaderLine(std::string_view line, std::string_view header) {
  return line.size() == header.size() && FindUpperText(line, header) == 0;
}

// The lines of a text split at LF (with no empty line after a closing LF),
// read one after another: FightLineOrigins only ever steps forward.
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

std::vector<std::size_t> FightLineOrigins(std::string_view text, std::string_view marked, std::string_view skillWord,
                                          std::string_view staminaWord) {
  const std::size_t beforeCount = LineCount(text), afterCount = LineCount(marked);
  const std::string header = skillWord.empty() || staminaWord.empty()
                                 ? std::string()
                                 : UpperText(skillWord) + " " + UpperText(staminaWord);
  std::vector<std::size_t> origins;
  origins.reserve(afterCount);
  LineWalk before{text, 0, {}}, after{marked, 0, {}};
  before.Advance();
  std::size_t i = 0;  // the line of `before`
  for (std::size_t j = 0; j < afterCount; ++j) {
    after.Advance();
    // A header line is dropped unless it opens the text (no LF before it).
    while (i > 0 && i + 1 < beforeCount && before.line != after.line && !header.empty() &&
           IsHeaderLine(before.line, header)) {
      ++i;
      before.Advance();
    }
    origins.push_back(std::min(i, beforeCount == 0 ? 0 : beforeCount - 1));
    ++i;
    before.Advance();
  }
  return origins;
}

}  // namespace tw
