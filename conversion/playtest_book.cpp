/*
 * Resolves paragraph numbers to indexes and turns found links into the ways a play can take.
 * LinkPlaytestBook must fill `indexOfNumber` before it looks at a link, because IndexOf reads that
 * table.
 */
#include "conversion/playtest_book.h"

#include <algorithm>

namespace tw {

std::int32_t PlaytestBook::IndexOf(std::int64_t number) const {
  if (number < 0 || number >= static_cast<std::int64_t>(indexOfNumber.size())) return -1;
  return indexOfNumber[static_cast<std::size_t>(number)];
}

void LinkPlaytestBook(PlaytestBook& book, const std::vector<std::vector<FoundLink>>& links) {
  std::int64_t highest = 0;
  for (const PlaytestParagraph& p : book.paragraphs) highest = std::max(highest, p.number);
  book.indexOfNumber.assign(static_cast<std::size_t>(highest) + 1, -1);
  for (std::size_t i = 0; i < book.paragraphs.size(); ++i) {
    book.indexOfNumber[static_cast<std::size_t>(book.paragraphs[i].number)] = static_cast<std::int32_t>(i);
  }
  // The last paragraph that took each target, so that a link written twice counts once.
  std::vector<std::int32_t> takenBy(book.indexOfNumber.size(), -1);
  for (std::size_t i = 0; i < book.paragraphs.size() && i < links.size(); ++i) {
    PlaytestParagraph& p = book.paragraphs[i];
    p.choices.clear();
    p.lucky = p.unlucky = -1;
    int afterLuck = 0;
    for (const FoundLink& link : links[i]) {
      const std::int32_t to = book.IndexOf(link.target);
      if (to < 0 || link.target == 0) {
        ++book.missingLinks;
        continue;
      }
      if (link.afterLuck && p.luck) {
        // With links to 5, 9 and 12 after the mark, 5 sets both ways, 9 replaces the unlucky one,
        // and 12 is only a choice. A link dropped above is not counted, so the next one takes its
        // place.
        if (afterLuck == 0) p.lucky = p.unlucky = to;
        if (afterLuck == 1) p.unlucky = to;
        ++afterLuck;
      }
      // The stored index tells whose mark it is, so nothing is cleared between paragraphs.
      if (takenBy[static_cast<std::size_t>(to)] != static_cast<std::int32_t>(i)) {
        takenBy[static_cast<std::size_t>(to)] = static_cast<std::int32_t>(i);
        p.choices.push_back(to);
      }
    }
  }
}

}  // namespace tw
