// A paragraph of a book file as the play shows it: its screens and, on each
// screen, the marks the player acts on (links to turn to, enemies to fight,
// luck tests) with their places on the screen, so that a window can show the
// chosen one.  Made when the play comes to the paragraph: linear in the
// paragraph, not the book.  Pure; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "conversion/book_file_reader.h"
#include "conversion/book_screens.h"

namespace tw {

// Where a mark stands on its screen, in characters of the 21 × 8 grid; it
// never runs past its row.
struct ScreenPlace {
  int row = 0;
  int column = 0;
  int length = 0;
};

enum class PlayMarkKind { Link, Enemy, Luck };

struct PlayMark {
  PlayMarkKind kind = PlayMarkKind::Link;
  ScreenPlace place;
  std::int64_t target = 0;  // Link: the paragraph to turn to
  std::size_t index = 0;    // Enemy: among the paragraph's fights; Luck: among its luck marks
};

struct PlayScreen {
  Screen pixels;
  std::vector<PlayMark> marks;  // in reading order
};

struct PlayParagraph {
  std::int64_t number = 0;
  std::vector<PlayScreen> screens;  // never empty for a paragraph of the book
};

// The paragraph's screens (pictures first) and marks; no screens for a
// number outside the book.  Links go only to paragraphs that exist.
PlayParagraph ShownParagraph(const BookFileContents& book, std::int64_t number);

}  // namespace tw
