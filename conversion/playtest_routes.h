// What the links of a book allow, whatever the dice say: whether the
// victory can be reached from paragraph 1, the shortest way there, the
// paragraphs no way reaches, and the traps, groups of paragraphs a reader
// can enter and never leave towards an ending.  Linear in the paragraphs
// and links, with no recursion, so a long chain of paragraphs costs no
// stack.  A pure function; any thread may call it.
#pragma once

#include <cstdint>
#include <vector>

#include "conversion/playtest_book.h"

namespace tw {

struct PlaytestRoutes {
  bool victoryReachable = false;
  std::vector<std::int64_t> shortestRoute;  // paragraph numbers from 1 to the victory; empty when unreachable
  std::vector<std::int64_t> unreachable;    // paragraphs no way from 1 reaches, increasing
  // Each trap's paragraphs, increasing; the traps in the order of their
  // lowest paragraph.  A trap is a loop (a group where each paragraph leads
  // to every other, or one that leads to itself) reachable from paragraph 1
  // from which no way leads to an ending.
  std::vector<std::vector<std::int64_t>> traps;
};

// Endings are the paragraphs with no way on, and the victory paragraph
// (index into the book) whatever its links.  Paragraph 1 is the start; a
// book without it reaches nothing.
PlaytestRoutes FindPlaytestRoutes(const PlaytestBook& book, std::int32_t victory);

}  // namespace tw
