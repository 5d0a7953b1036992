// The book as the playtest walks it: each paragraph of the book file with
// where a reader can go from it, the enemies it makes them fight and the
// luck test it asks for.  Built from the book file's own bytes, so the play
// follows the links exactly as the handheld will.  A plain record; any
// thread may build and read one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tw {

struct PlaytestEnemy {
  std::string name;  // Windows-1252, as the fight line writes it
  std::int64_t skill = 0;
  std::int64_t stamina = 0;
};

struct PlaytestParagraph {
  std::int64_t number = 0;
  std::int64_t rawLine = 0;          // 1-based line of its number in the raw file; 0 when unknown
  // The paragraphs of the book it leads to, once each, in the order they
  // first stand; a link to a number the book lacks is left out.
  std::vector<std::int32_t> choices;
  std::vector<PlaytestEnemy> enemies;  // fought in this order before it is left
  bool luck = false;                   // holds a luck mark
  // After the luck mark: the way when lucky and when not (-1: none).  With
  // one link after the mark both are that link.  Indexes into the book.
  std::int32_t lucky = -1, unlucky = -1;
};

struct PlaytestBook {
  std::vector<PlaytestParagraph> paragraphs;  // increasing numbers; index 0 is paragraph 1 when it exists
  std::int64_t missingLinks = 0;              // marked numbers that name no paragraph of the book, left out of `choices`
  // The index of the paragraph with this number, -1 when the book lacks it.
  std::int32_t IndexOf(std::int64_t number) const;
  std::vector<std::int32_t> indexOfNumber;   // by number, -1 for a missing one
};

// A paragraph's links as found in the book file, in the order they stand.
// `afterLuck` tells the links that follow the paragraph's first luck mark.
struct FoundLink {
  std::int64_t target = 0;
  bool afterLuck = false;
};

// Fills `choices`, `lucky` and `unlucky` of every paragraph from its found
// links (by paragraph, in the order of `book.paragraphs`) and sets
// `indexOfNumber`.  Linear in the number of links.
void LinkPlaytestBook(PlaytestBook& book, const std::vector<std::vector<FoundLink>>& links);

struct BookFileContents;
// The book of a book file read back, each paragraph placed on the raw line
// of its number (`rawLines`, by number; 0 when unknown).
PlaytestBook PlaytestBookOf(const BookFileContents& contents, const std::vector<std::size_t>& rawLines);

}  // namespace tw
