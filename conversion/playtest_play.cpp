/*
 * Plays a book many times at random and tallies how the plays end. PlayBook seeds one die and one
 * chooser and lends them to PlayOnce for every run, so each play continues from the state the
 * previous one left. PlayOnce walks paragraph indexes and counts visits as it goes; PlayBook then
 * gathers its results into sorted lists.
 */
#include "conversion/playtest_play.h"

#include <algorithm>
#include <map>
#include <utility>

#include "conversion/play_rules.h"

namespace tw {
namespace {

// The way on among `count`, evenly: splitmix64, seeded apart from the dice
// so that a book's choices do not shift the fights' rolls.
struct Chooser {
  std::uint64_t state;
  std::size_t Below(std::size_t count) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // `count` must not be 0, or the remainder divides by zero. PlayOnce asks only when there are
    // two or more ways.
    return static_cast<std::size_t>(z % count);
  }
};

enum class End { Won, Killed, Died, Loop };

// `end` starts as Loop, so a return that sets nothing else counts the play as a loop.
struct PlayEnd {
  End end = End::Loop;
  std::int32_t at = -1;   // the paragraph where it ended
  std::size_t enemy = 0;  // Killed: which of its enemies
  std::int64_t steps = 0; // paragraphs visited
};

PlayEnd PlayOnce(const PlaytestBook& book, const PlaytestPlayOptions& o, Die& die, Chooser& chooser,
                 std::vector<std::int64_t>& hits) {
  AdventureSheet sheet = RollAdventureSheet(die);
  PlayEnd result;
  std::int32_t at = book.IndexOf(1);
  while (at >= 0) {
    // Tested before the visit is counted: with a limit of 1000, a victory on the 1000th paragraph
    // still wins, and a 1001st is not entered.
    if (result.steps == o.maxSteps) return result;  // a loop
    ++result.steps;
    ++hits[static_cast<std::size_t>(at)];
    result.at = at;
    // Comes before the fights, so enemies in the victory paragraph are not fought.
    if (at == o.victory) {
      result.end = End::Won;
      return result;
    }
    const PlaytestParagraph& p = book.paragraphs[static_cast<std::size_t>(at)];
    for (std::size_t e = 0; e < p.enemies.size(); ++e) {
      // A new enemy for each visit: a play that returns here meets it at full stamina. The name
      // stays empty because the fight does not read it.
      Enemy enemy{{}, p.enemies[e].skill, p.enemies[e].stamina};
      const FightEnd fought = FightToTheEnd(die, sheet, enemy).end;
      if (fought == FightEnd::PlayerDied) {
        result.end = End::Killed;
        result.enemy = e;
        return result;
      }
      if (fought == FightEnd::Undecided) return result;  // ties without end: no way on
    }
    if (p.luck) {
      // Rolled even when no link follows the mark, so the luck point is spent and the die advances
      // before an ordinary choice is made.
      const bool lucky = TestLuck(die, sheet).lucky;
      if (p.lucky >= 0) {
        at = lucky ? p.lucky : p.unlucky;
        continue;
      }
    }
    if (p.choices.empty()) break;
    // A single way draws nothing from the chooser, so its sequence moves on only at real choices.
    at = p.choices[p.choices.size() == 1 ? 0 : chooser.Below(p.choices.size())];
  }
  // Reached from a paragraph with no way on that is not the victory.
  result.end = End::Died;
  return result;
}

}  // namespace

PlaytestPlays PlayBook(const PlaytestBook& book, const PlaytestPlayOptions& o) {
  PlaytestPlays plays;
  plays.runs = std::max<std::int64_t>(o.runs, 0);
  plays.seed = o.seed;
  plays.hits.assign(book.paragraphs.size(), 0);
  if (book.IndexOf(1) < 0) {
    plays.lostAtEnding = plays.runs;  // nowhere to start: every play ends at once
    return plays;
  }
  Die die = SeededDie(o.seed);
  Chooser chooser{o.seed ^ 0x5DEECE66DULL};
  // Kills by (paragraph index, enemy) and deaths by paragraph index, gathered
  // in plain counters and sorted once at the end.
  std::map<std::pair<std::int32_t, std::size_t>, std::int64_t> kills;
  std::vector<std::int64_t> deaths(book.paragraphs.size(), 0);
  for (std::int64_t run = 0; run < plays.runs; ++run) {
    const PlayEnd end = PlayOnce(book, o, die, chooser, plays.hits);
    switch (end.end) {
      case End::Won:
        ++plays.won;
        plays.wonSteps += end.steps;
        plays.longestWon = std::max(plays.longestWon, end.steps);
        break;
      case End::Killed:
        ++plays.lostInFight;
        ++kills[{end.at, end.enemy}];
        break;
      case End::Died:
        ++plays.lostAtEnding;
        ++deaths[static_cast<std::size_t>(end.at)];
        break;
      case End::Loop: ++plays.loops; break;
    }
  }
  for (const auto& [where, count] : kills) {
    const PlaytestParagraph& p = book.paragraphs[static_cast<std::size_t>(where.first)];
    plays.killers.push_back({p.number, p.enemies[where.second].name, count});
  }
  // Stable, so equal kills keep the map's order: by paragraph index, then by the enemy's place in
  // the paragraph.
  std::stable_sort(plays.killers.begin(), plays.killers.end(),
                   [](const PlaytestKiller& a, const PlaytestKiller& b) { return a.kills > b.kills; });
  for (std::size_t i = 0; i < deaths.size(); ++i) {
    if (deaths[i] > 0) plays.deaths.push_back({book.paragraphs[i].number, deaths[i]});
  }
  std::stable_sort(plays.deaths.begin(), plays.deaths.end(),
                   [](const PlaytestDeath& a, const PlaytestDeath& b) { return a.deaths > b.deaths; });
  return plays;
}

}  // namespace tw
