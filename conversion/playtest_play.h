// Random plays of a book: each starts at paragraph 1 with a newly rolled
// adventure sheet, fights the enemies of each paragraph in order, tests its
// luck at a luck mark and otherwise takes one of the paragraph's ways at
// random, until an ending, a death in a fight, or too many steps (a loop).
// The same seed gives the same plays.  Linear in runs × steps; any thread
// may call it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "conversion/playtest_book.h"

namespace tw {

struct PlaytestPlayOptions {
  std::int64_t runs = 10'000;
  std::uint64_t seed = 1;
  std::int32_t victory = -1;     // index into the book; -1: no paragraph wins
  std::int64_t maxSteps = 1'000; // paragraphs a play may visit before it counts as a loop
};

struct PlaytestKiller {
  std::int64_t paragraph = 0;
  std::string enemy;  // Windows-1252
  std::int64_t kills = 0;
};

struct PlaytestDeath {
  std::int64_t paragraph = 0;  // an ending other than the victory
  std::int64_t deaths = 0;
};

struct PlaytestPlays {
  std::int64_t runs = 0;
  std::uint64_t seed = 0;
  std::int64_t won = 0, lostInFight = 0, lostAtEnding = 0, loops = 0;
  std::vector<PlaytestKiller> killers;  // most kills first, then by paragraph and order in it
  std::vector<PlaytestDeath> deaths;    // most deaths first, then by paragraph
  std::int64_t wonSteps = 0;            // paragraphs visited by all won plays together
  std::int64_t longestWon = 0;          // paragraphs visited by the longest won play
  std::vector<std::int64_t> hits;       // visits of each paragraph (by index), all plays together
  double MeanWonLength() const { return won == 0 ? 0.0 : static_cast<double>(wonSteps) / static_cast<double>(won); }
};

PlaytestPlays PlayBook(const PlaytestBook& book, const PlaytestPlayOptions& options);

}  // namespace tw
