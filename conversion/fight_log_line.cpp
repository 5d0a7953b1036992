// FightLogLine of the fight stage: the build log's list of the paragraphs
// that hold the fights.
#include <cstdint>
#include <utility>
#include <vector>

#include "conversion/fight_marks.h"
#include "conversion/marks.h"
#include "text/text.h"

namespace tw {

std::string FightLogLine(std::string_view text, const ParagraphTable& table, std::int64_t fightCount) {
  // Marks come in increasing position, so the paragraph that holds them never
  // goes back: walk the found entries alongside.  The last entry is the end
  // of the book, not a paragraph.
  const std::size_t last = table.entries.size() < 2 ? 0 : table.entries.size() - 2;
  std::vector<std::pair<std::size_t, std::int64_t>> counts;  // paragraph, fights
  std::size_t paragraph = 0;
  std::size_t next = 1;
  for (std::size_t b = text.find(kFightMark); b != kNotFound; b = text.find(kFightMark, b + 1)) {
    const auto position = static_cast<std::int64_t>(b + 1);
    for (; next <= last; ++next) {
      if (next < table.found.size() && !table.found[next]) continue;
      if (table.entries[next] > position) break;
      paragraph = next;
    }
    if (!counts.empty() && counts.back().first == paragraph) {
      ++counts.back().second;
    } else {
      counts.emplace_back(paragraph, 1);
    }
  }
  std::string list;
  for (const auto& [number, count] : counts) {
    if (!list.empty()) list += ", ";
    list += NumberText(static_cast<std::int64_t>(number));
    if (count > 1) list += "(x" + NumberText(count) + ")";
  }
  return "Inserted " + NumberText(fightCount) + " Fight marks in paragraphs " + list;
}

}  // namespace tw
