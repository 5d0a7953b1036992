/*
 * Lays out one paragraph for play: it takes the paragraph's screens, works out the text row on
 * which each line starts, and uses those rows to put links, enemies and luck marks on the right
 * screen. Each screen's marks are sorted at the end.
 */
#include "window_core/play_paragraph.h"

#include <algorithm>
#include <string_view>

namespace tw {
namespace {

// The length of the word that starts at `column`: the mark's own characters.
std::size_t MarkLength(std::string_view line, std::size_t column, bool digitsOnly) {
  // The first character is counted unread, so the length is at least 1 even when the column is at
  // or past the line's end.
  std::size_t end = column + 1;
  while (end < line.size() && (digitsOnly ? (line[end] >= '0' && line[end] <= '9') : line[end] != ' ')) ++end;
  return end - column;
}

// Converts a line and column to a screen index and a spot on it. Pictures take the first screens,
// so text rows count from screen `pictures` on; firstRow must be filled before Place is called.
struct Placer {
  const BookParagraph& paragraph;
  std::vector<std::size_t> firstRow;  // of each line, counted from the first text row
  std::size_t pictures;

  // The screen of the place and its spot there.
  std::pair<std::size_t, ScreenPlace> Place(MarkPlace at, std::size_t length) const {
    if (at.line >= firstRow.size()) return {pictures, {}};
    // On the 21 × 8 grid, column 25 of a line starting at row 7 falls on row 8, which is row 0,
    // column 4 of the second text screen.
    const std::size_t row = firstRow[at.line] + at.column / kScreenColumns;
    const int column = int(at.column % kScreenColumns);
    // Cuts the mark at the row's edge, and gives an enemy on an empty line a length of 1.
    const int fits = std::max(1, std::min(int(length), kScreenColumns - column));
    return {pictures + row / kScreenRows, {int(row % kScreenRows), column, fits}};
  }
};

}  // namespace

PlayParagraph ShownParagraph(const BookFileContents& book, std::int64_t number) {
  PlayParagraph shown;
  shown.number = number;
  std::vector<Screen> screens = ScreensOf(book, number);
  if (screens.empty()) return shown;
  for (Screen& s : screens) shown.screens.push_back({s, {}});

  const BookParagraph& p = book.paragraphs[std::size_t(number)];
  Placer placer{p, {}, p.pictures.size()};
  std::size_t rows = 0;
  for (const std::string& line : p.lines) {
    placer.firstRow.push_back(rows);
    rows += ScreenRowsOf(line);
  }
  auto add = [&](PlayMark mark, MarkPlace at, std::size_t length) {
    auto [screen, place] = placer.Place(at, length);
    // A mark whose screen does not exist is dropped, which keeps the index below in range.
    if (screen >= shown.screens.size()) return;
    mark.place = place;
    shown.screens[screen].marks.push_back(mark);
  };
  auto lineAt = [&](std::size_t line) { return line < p.lines.size() ? std::string_view(p.lines[line]) : ""; };

  for (const BookLink& link : p.links) {
    add({PlayMarkKind::Link, {}, link.target, 0}, link.place, MarkLength(lineAt(link.place.line), link.place.column, true));
  }
  for (std::size_t i = 0; i < p.fights.size(); ++i) {
    add({PlayMarkKind::Enemy, {}, 0, i}, {p.fights[i].line, 0}, lineAt(p.fights[i].line).size());
  }
  for (std::size_t i = 0; i < p.luckMarks.size(); ++i) {
    const MarkPlace at = p.luckMarks[i];
    add({PlayMarkKind::Luck, {}, 0, i}, at, MarkLength(lineAt(at.line), at.column, false));
  }
  for (PlayScreen& s : shown.screens) {
    // Stable, so marks at the same spot keep the order they were added in: links, enemies, luck.
    std::stable_sort(s.marks.begin(), s.marks.end(), [](const PlayMark& a, const PlayMark& b) {
      return a.place.row != b.place.row ? a.place.row < b.place.row : a.place.column < b.place.column;
    });
  }
  return shown;
}

}  // namespace tw
