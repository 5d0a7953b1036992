/*
 * Draws up the map of a book: its paragraphs, their links, fights, luck marks and pictures, and
 * the findings of the check. MapOfBook lists the paragraphs first, then goes over the text once
 * for each kind of mark, finding the paragraph that holds a mark by its offset. The flags for dead
 * ends and unreachable paragraphs come last, since they need all the links. AttachFindings is a
 * separate step on a finished map.
 */
#include "conversion/book_map.h"

#include <algorithm>

#include "conversion/bitmaps.h"
#include "conversion/book_check_book.h"
#include "conversion/marked_links.h"
#include "conversion/fight_line.h"
#include "conversion/marks.h"
#include "conversion/one_line_text.h"
#include "text/codepage.h"
#include "text/files.h"
#include "text/text.h"

namespace tw {
namespace {

std::size_t Index(std::int64_t n) { return static_cast<std::size_t>(n); }

void MarkPictures(const CheckedBook& book, std::vector<MapParagraph*>& byNumber) {
  const ConversionSettings& s = *book.settings;
  if (s.inputPath.empty()) return;
  const std::string folder = PictureFolder(s);
  if (!FileExists(folder)) return;
  for (const std::string& file : ListRegularFiles(folder)) {
    if (!IsBookBitmapName(file)) continue;
    const std::int64_t p = BitmapParagraph(file);
    // The fit is tested first because it guards the index into byNumber.
    if (!BitmapFitsParagraph(*book.table, p) || byNumber[Index(p)] == nullptr) continue;
    std::vector<std::string> log;
    // A name alone is not enough: a bitmap that gives no bytes leaves the paragraph without a
    // picture. The log is dropped here.
    if (!ReadBookBitmap(folder + file, log).empty()) byNumber[Index(p)]->picture = true;
  }
}

}  // namespace

BookMap MapOfBook(const CheckedBook& book) {
  const ConversionSettings& settings = *book.settings;
  BookMap map;
  map.npar = book.npar;
  map.paragraphs.reserve(book.starts.size());
  std::vector<MapParagraph*> byNumber(Index(book.npar) + 2, nullptr);
  for (const auto& [offset, n] : book.starts) {
    MapParagraph p;
    p.number = n;
    p.rawLine = static_cast<std::int64_t>(RawLineOfMarked(book, offset)) + 1;
    map.paragraphs.push_back(std::move(p));
  }
  // The pointers are taken once the list is complete; adding a paragraph later could move the
  // others and leave them dangling.
  for (MapParagraph& p : map.paragraphs) byNumber[Index(p.number)] = &p;

  // The marked text has the formatted text's offsets: formatting only turns blanks into LFs.
  const std::string_view text = book.formatted.substr(0, book.markedSize);
  std::vector<bool> linked(byNumber.size(), false);
  std::int64_t anyLinks = 0;
  ForEachMarkedLink(text, [&](const MarkedLink& link) {
    const auto [at, digits, target] = link;
    ++anyLinks;
    const bool exists = target >= 1 && target <= book.npar && byNumber[Index(target)] != nullptr;
    // Links of the introduction count here too, though they are in neither linkCount nor
    // missingTargets.
    if (exists) linked[Index(target)] = true;
    MapParagraph* holder = byNumber[Index(ParagraphAt(book, at))];
    if (holder == nullptr) return;  // the introduction
    holder->targets.push_back(target);
    ++map.linkCount;
    if (!exists) map.missingTargets.push_back(target);
  });
  // unique() only drops neighbours, so the sort must come first: 9, 4, 9 becomes 4, 9.
  std::sort(map.missingTargets.begin(), map.missingTargets.end());
  map.missingTargets.erase(std::unique(map.missingTargets.begin(), map.missingTargets.end()), map.missingTargets.end());

  // Fight lines start a line of the marked text, and the screen format leaves them whole.
  for (std::size_t line = 0; line < book.markedLines.size(); ++line) {
    const std::size_t at = book.markedLines.Start(line);
    if (at >= text.size() || text[at] != kFightMark) continue;
    const std::size_t lf = std::min(text.find('\n', at), text.size());
    if (MapParagraph* holder = byNumber[Index(ParagraphAt(book, at))]) {
      const FightLine fight = ReadFightLine(text.substr(at, lf - at));
      holder->fights.push_back({std::string(fight.enemy), fight.skill, fight.stamina});
    }
  }
  for (std::size_t at = text.find(kLuckMark); at != std::string::npos; at = text.find(kLuckMark, at + 1)) {
    if (MapParagraph* holder = byNumber[Index(ParagraphAt(book, at))]) holder->luck = true;
  }
  MarkPictures(book, byNumber);

  // Without a single link, almost every paragraph would be flagged, so the map gives the reason
  // instead and leaves the flags unset.
  if (anyLinks == 0) {
    map.noLinksReason = "no link found: no delimiter word " + Quote(settings.delimiters) + " is followed by a number";
    return map;
  }
  for (MapParagraph& p : map.paragraphs) {
    p.deadEnd = p.targets.empty();
    // This asks only for some link to the number, not for a path from the start: two paragraphs
    // that link just to each other are not flagged. Paragraph 1 is exempt.
    p.unreachable = p.number > 1 && !linked[Index(p.number)];
  }
  return map;
}

BookMap BuildBookMap(const ConversionSettings& settings) {
  BookMap map;
  ReadBook(settings, [&map](const CheckedBook& book) {
    map = MapOfBook(book);
    return true;
  });
  return map;
}

void AttachFindings(BookMap& map, const std::vector<Finding>& findings) {
  for (const Finding& f : findings) {
    // A tooltip shows one finding a line, whoever made the finding.
    std::string text = std::string(SeverityName(f.severity)) + ": " + OneLineText(f.message);
    auto after = std::upper_bound(map.paragraphs.begin(), map.paragraphs.end(), f.line,
                                  [](std::int64_t line, const MapParagraph& p) { return line < p.rawLine; });
    if (f.line <= 0 || after == map.paragraphs.begin()) {
      map.bookFindings.push_back(std::move(text));
    } else {
      std::prev(after)->findings.push_back(std::move(text));
    }
  }
}

}  // namespace tw
