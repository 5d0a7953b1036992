// The playtest's report as one JSON document for tools.
#include <nlohmann/json.hpp>

#include "conversion/playtest_report.h"
#include "text/codepage.h"

namespace tw {

// Copies the report into a json tree and writes it out once. Enemy names are converted because the
// book keeps them in Windows-1252, while the document is UTF-8; `rawName` is UTF-8 already.
std::string PlaytestJson(const PlaytestReport& r) {
  using nlohmann::json;
  const PlaytestPlays& p = r.plays;
  json killers = json::array();
  for (const PlaytestKiller& k : p.killers) {
    killers.push_back({{"paragraph", k.paragraph}, {"enemy", Windows1252ToUtf8(k.enemy)}, {"kills", k.kills}});
  }
  json deaths = json::array();
  for (const PlaytestDeath& d : p.deaths) deaths.push_back({{"paragraph", d.paragraph}, {"deaths", d.deaths}});
  json visits = json::array(), never = json::array();
  for (std::size_t i = 0; i < r.book.paragraphs.size() && i < p.hits.size(); ++i) {
    const PlaytestParagraph& paragraph = r.book.paragraphs[i];
    visits.push_back({{"paragraph", paragraph.number}, {"line", paragraph.rawLine}, {"visits", p.hits[i]}});
    // Such a paragraph also stands in `visits`, with 0. It may still be reachable, since the
    // random plays can miss it, which is why `unreachable` is a list of its own.
    if (p.hits[i] == 0) never.push_back({{"paragraph", paragraph.number}, {"line", paragraph.rawLine}});
  }
  json traps = json::array();
  for (const std::vector<std::int64_t>& trap : r.routes.traps) {
    // A trap is placed at the raw line of its first number, so it must hold at least one. The line
    // is 0 when the book lacks that number or its line is unknown.
    const std::int32_t first = r.book.IndexOf(trap.front());
    traps.push_back({{"paragraphs", trap},
                     {"line", first < 0 ? 0 : r.book.paragraphs[static_cast<std::size_t>(first)].rawLine}});
  }
  // Each inner pair that starts with a string becomes a key and its value. The library's default
  // object sorts its keys, so the output does not follow the order written here.
  json document = {
      {"file", r.rawName},
      {"runs", p.runs},
      {"seed", p.seed},
      {"victory", r.victory},
      {"sound", r.Sound()},
      {"outcomes", {{"won", p.won}, {"lostInFight", p.lostInFight}, {"lostAtEnding", p.lostAtEnding}, {"loops", p.loops}}},
      {"wonLength", {{"mean", p.MeanWonLength()}, {"longest", p.longestWon}}},
      {"killers", killers},
      {"deaths", deaths},
      {"neverVisited", never},
      {"visits", visits},
      {"victoryReachable", r.routes.victoryReachable},
      {"shortestRoute", r.routes.shortestRoute},
      {"unreachable", r.routes.unreachable},
      {"traps", traps},
      {"missingLinks", r.book.missingLinks},
  };
  // Invalid UTF-8 in a path is replaced rather than thrown on.
  return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace tw
