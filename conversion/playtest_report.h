// The playtest's report: what the random plays and the book's links say,
// as text for people and as one JSON document for tools.  The JSON holds
// every figure of the text and the figures the text leaves out (all the
// enemies and endings, every paragraph's visits).  Pure functions; any
// thread may call them.
#pragma once

#include <cstdint>
#include <string>

#include "conversion/playtest_book.h"
#include "conversion/playtest_play.h"
#include "conversion/playtest_routes.h"

namespace tw {

struct PlaytestReport {
  std::string rawName;           // UTF-8, the raw file as the user named it; starts the finding lines
  PlaytestBook book;
  std::int64_t victory = 0;      // the number of the paragraph that wins
  PlaytestRoutes routes;
  PlaytestPlays plays;
  // Winnable: the victory can be reached and no trap exists.
  bool Sound() const { return routes.victoryReachable && routes.traps.empty(); }
};

// How many enemies and endings the text lists before it counts the rest.
inline constexpr std::size_t kPlaytestTextListed = 10;

// UTF-8 text; the paragraphs never visited, and the traps, are lines that
// start "RAW:LINE: ", as the check's findings do.
std::string PlaytestText(const PlaytestReport& report);

// UTF-8 JSON, indented, ending with a line break.
std::string PlaytestJson(const PlaytestReport& report);

}  // namespace tw
