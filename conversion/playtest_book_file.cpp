// The playtest's book from a book file read back.
#include <tuple>

#include "conversion/book_file_reader.h"
#include "conversion/playtest_book.h"

namespace tw {

// `links` grows in step with `book.paragraphs`, one list for each paragraph kept, because
// LinkPlaytestBook pairs the two by index. A skipped paragraph must add to neither.
PlaytestBook PlaytestBookOf(const BookFileContents& contents, const std::vector<std::size_t>& rawLines) {
  PlaytestBook book;
  std::vector<std::vector<FoundLink>> links;
  for (const BookParagraph& p : contents.paragraphs) {
    if (p.number < 1 || !p.exists) continue;
    PlaytestParagraph& paragraph = book.paragraphs.emplace_back();
    paragraph.number = p.number;
    const auto n = static_cast<std::size_t>(p.number);
    paragraph.rawLine = n < rawLines.size() ? static_cast<std::int64_t>(rawLines[n]) : 0;
    for (const BookFight& f : p.fights) paragraph.enemies.push_back({f.name, f.skill, f.stamina});
    paragraph.luck = p.HasLuck();
    std::vector<FoundLink>& found = links.emplace_back();
    for (const BookLink& link : p.links) {
      const bool afterLuck = p.HasLuck() && std::tie(link.place.line, link.place.column) >
                                                std::tie(p.luckMarks.front().line, p.luckMarks.front().column);
      found.push_back({link.target, afterLuck});
    }
    // LinkPlaytestBook adds to this count and does not reset it.
    book.missingLinks += static_cast<std::int64_t>(p.otherNumbers.size());
  }
  LinkPlaytestBook(book, links);
  return book;
}

}  // namespace tw
