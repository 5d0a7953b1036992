// The play rules as the random plays use them: each play replayed by hand
// with the same seed gives the same end.
#include "conversion/playtest_play.h"

#include <gtest/gtest.h>

#include <functional>

#include "conversion/play_rules.h"

namespace tw {
namespace {

// Paragraphs 1..n; `make` fills each one's links, enemies and luck.
PlaytestBook Chain(std::int64_t n, const std::function<void(PlaytestParagraph&, std::vector<FoundLink>&)>& make) {
  PlaytestBook book;
  std::vector<std::vector<FoundLink>> links;
  for (std::int64_t i = 1; i <= n; ++i) {
    book.paragraphs.push_back({.number = i});
    links.emplace_back();
    make(book.paragraphs.back(), links.back());
  }
  LinkPlaytestBook(book, links);
  return book;
}

PlaytestPlays OnePlay(const PlaytestBook& book, std::uint64_t seed, std::int64_t victory) {
  return PlayBook(book, {1, seed, book.IndexOf(victory), 1'000});
}

// 1: a fight with an even enemy, then 2, the victory.
TEST(PlaytestPlay, FightsAsTheRulesDoWonLostAndTied) {
  const PlaytestBook book = Chain(2, [](PlaytestParagraph& p, std::vector<FoundLink>& links) {
    if (p.number == 1) {
      p.enemies.push_back({"OGRE", 9, 8});
      links.push_back({2, false});
    }
  });
  int won = 0, lost = 0, withTies = 0;
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    Die die = SeededDie(seed);
    AdventureSheet sheet = RollAdventureSheet(die);
    Enemy ogre{"OGRE", 9, 8};
    const Fight fight = FightToTheEnd(die, sheet, ogre);
    for (const FightRound& round : fight.rounds) {
      if (round.result == RoundResult::Tie) {
        ++withTies;
        break;
      }
    }
    const PlaytestPlays plays = OnePlay(book, seed, 2);
    if (fight.end == FightEnd::PlayerWon) {
      ++won;
      EXPECT_EQ(plays.won, 1) << seed;
      EXPECT_EQ(plays.hits[1], 1) << seed;
    } else {
      ++lost;
      EXPECT_EQ(plays.lostInFight, 1) << seed;
      ASSERT_EQ(plays.killers.size(), 1u) << seed;
      EXPECT_EQ(plays.killers[0].enemy, "OGRE");
      EXPECT_EQ(plays.killers[0].paragraph, 1);
      EXPECT_EQ(plays.hits[1], 0) << seed;
    }
  }
  EXPECT_GT(won, 0);
  EXPECT_GT(lost, 0);
  EXPECT_GT(withTies, 0);
}

TEST(PlaytestPlay, EnemiesOfAParagraphAreFoughtInOrderWithTheSameSheet) {
  const PlaytestBook book = Chain(2, [](PlaytestParagraph& p, std::vector<FoundLink>& links) {
    if (p.number == 1) {
      p.enemies = {{"FIRST", 8, 6}, {"SECOND", 8, 6}, {"THIRD", 8, 6}};
      links.push_back({2, false});
    }
  });
  for (std::uint64_t seed = 1; seed <= 100; ++seed) {
    Die die = SeededDie(seed);
    AdventureSheet sheet = RollAdventureSheet(die);
    std::string killer;
    for (const char* name : {"FIRST", "SECOND", "THIRD"}) {
      Enemy enemy{name, 8, 6};
      if (FightToTheEnd(die, sheet, enemy).end != FightEnd::PlayerWon) {
        killer = name;
        break;
      }
    }
    const PlaytestPlays plays = OnePlay(book, seed, 2);
    EXPECT_EQ(plays.won, killer.empty() ? 1 : 0) << seed;
    if (!killer.empty()) {
      ASSERT_EQ(plays.killers.size(), 1u);
      EXPECT_EQ(plays.killers[0].enemy, killer) << seed;
    }
  }
}

// 1: Test your Luck, lucky to 2 (the victory), unlucky to 3 (a death); a
// link before the mark is not taken.
TEST(PlaytestPlay, LuckyTakesTheFirstLinkAfterTheMarkUnluckyTheSecond) {
  const PlaytestBook book = Chain(4, [](PlaytestParagraph& p, std::vector<FoundLink>& links) {
    if (p.number != 1) return;
    p.luck = true;
    links = {{4, false}, {2, true}, {3, true}};
  });
  int lucky = 0, unlucky = 0;
  for (std::uint64_t seed = 1; seed <= 100; ++seed) {
    Die die = SeededDie(seed);
    AdventureSheet sheet = RollAdventureSheet(die);
    const bool wasLucky = TestLuck(die, sheet).lucky;
    (wasLucky ? lucky : unlucky)++;
    const PlaytestPlays plays = OnePlay(book, seed, 2);
    EXPECT_EQ(plays.won, wasLucky ? 1 : 0) << seed;
    EXPECT_EQ(plays.hits[2], wasLucky ? 0 : 1) << seed;
    EXPECT_EQ(plays.hits[3], 0) << seed;
  }
  EXPECT_GT(lucky, 0);
  EXPECT_GT(unlucky, 0);
}

// LUCK is at most 12 and each test lowers it by 1, so after eleven tests
// 2d6 can never be at or under it: twelve lucky tests in a row never happen.
TEST(PlaytestPlay, EachLuckTestLowersLuck) {
  constexpr std::int64_t kTests = 12;
  const PlaytestBook book = Chain(kTests + 2, [](PlaytestParagraph& p, std::vector<FoundLink>& links) {
    if (p.number > kTests) return;
    p.luck = true;
    links = {{p.number + 1, true}, {kTests + 2, true}};
  });
  const PlaytestPlays plays = PlayBook(book, {10'000, 7, book.IndexOf(kTests + 1), 1'000});
  EXPECT_EQ(plays.won, 0);
  EXPECT_EQ(plays.lostAtEnding, 10'000);
  EXPECT_GT(plays.hits[2], 0);  // the first tests are passed often enough
  EXPECT_EQ(plays.hits[static_cast<std::size_t>(kTests)], 0);
}

TEST(PlaytestPlay, OneLinkAfterTheMarkIsTakenEitherWay) {
  const PlaytestBook book = Chain(2, [](PlaytestParagraph& p, std::vector<FoundLink>& links) {
    if (p.number != 1) return;
    p.luck = true;
    links = {{2, true}};
  });
  EXPECT_EQ(PlayBook(book, {200, 3, 1, 1'000}).won, 200);
}

TEST(PlaytestPlay, LoopsEndingsAndLengths) {
  // 1 -> 2 or 3; 2 -> 1 (a loop with an exit); 3 -> 4 (the victory) or 5 (a death).
  const PlaytestBook book = Chain(6, [](PlaytestParagraph& p, std::vector<FoundLink>& links) {
    if (p.number == 1) links = {{2, false}, {3, false}};
    if (p.number == 2) links = {{1, false}};
    if (p.number == 3) links = {{4, false}, {5, false}, {5, false}};
    if (p.number == 6) links = {{6, false}};  // never reached
  });
  const PlaytestPlays plays = PlayBook(book, {4'000, 11, book.IndexOf(4), 5});
  EXPECT_EQ(plays.won + plays.lostAtEnding + plays.loops, 4'000);
  // A link written twice counts once: about as many deaths as wins.
  EXPECT_NEAR(static_cast<double>(plays.won) / static_cast<double>(plays.lostAtEnding), 1.0, 0.15);
  EXPECT_GT(plays.loops, 0);  // 1, 2, 1, 2, 1 and on: more than five steps
  EXPECT_LE(plays.longestWon, 5);
  EXPECT_GE(plays.MeanWonLength(), 3.0);
  ASSERT_EQ(plays.deaths.size(), 1u);
  EXPECT_EQ(plays.deaths[0].paragraph, 5);
  EXPECT_EQ(plays.hits[5], 0);
  EXPECT_EQ(plays.hits[0], 4'000 + plays.hits[1]);
}

}  // namespace
}  // namespace tw
