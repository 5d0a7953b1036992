// The book map as data: every paragraph the conversion finds, where its
// links lead in the order they stand, and what it holds (fights, a luck
// test, a picture), with the book check's findings put on the paragraphs
// they concern.  It is read from the conversion's own stages, so the map
// shows the links exactly as the handheld will follow them.
//
// BuildBookMap never writes and never throws on bad input; apart from
// reading the bitmap folder it is a pure function, callable from any thread.
// BookMapDot turns the map into Graphviz DOT text (no Graphviz needed).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "conversion/book_check.h"
#include "conversion/conversion_settings.h"

namespace tw {

struct MapFight {
  std::string enemy;  // Windows-1252, as the fight line writes it
  std::int64_t skill = 0;
  std::int64_t stamina = 0;
};

struct MapParagraph {
  std::int64_t number = 0;
  std::int64_t rawLine = 0;           // 1-based line of its number in the raw file
  std::vector<std::int64_t> targets;  // every link, in the order it stands; repeats kept
  std::vector<MapFight> fights;
  bool luck = false;                  // holds a luck mark
  bool picture = false;               // a picture of the bitmap folder goes at its start
  bool deadEnd = false;               // no link leads on
  bool unreachable = false;           // no link leads to it (never paragraph 1, the start)
  std::vector<std::string> findings;  // UTF-8 "severity: message" of the book check
};

struct BookMap {
  std::int64_t npar = 0;
  std::vector<MapParagraph> paragraphs;       // the paragraphs found, in increasing order
  std::vector<std::int64_t> missingTargets;   // link targets the book lacks, increasing, once each
  std::int64_t linkCount = 0;                 // links of the paragraphs (the introduction's not drawn)
  std::vector<std::string> bookFindings;      // UTF-8, findings about no single paragraph
  std::string noLinksReason;                  // UTF-8, set when the book holds no link at all
};

// The map of the book that `settings` would convert.
BookMap BuildBookMap(const ConversionSettings& settings);

// The map of a book as the check reads it, for a caller that checks and maps
// it in one run of the stages.
struct CheckedBook;
BookMap MapOfBook(const CheckedBook& book);

// Puts each finding on the paragraph whose text holds its raw line (from
// CheckBook with the same settings); the others go to bookFindings.
void AttachFindings(BookMap& map, const std::vector<Finding>& findings);

// Above this many paragraphs the map is laid out force-directed (sfdp):
// a layered layout (dot) of a large book with links back and forth takes
// minutes.  Above kQuickLayeredLimit the layered layout spends less effort
// on crossings, which keeps 200 paragraphs near a second.
inline constexpr std::int64_t kLayeredLayoutLimit = 200;
inline constexpr std::int64_t kQuickLayeredLimit = 100;

// The map as DOT text: paragraph 1 at the top, one node per paragraph and
// per missing target ("23?"), an edge per link, a legend.  Deterministic.
std::string BookMapDot(const BookMap& map);

}  // namespace tw
