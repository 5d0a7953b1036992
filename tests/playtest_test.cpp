// The playtest of small raw books converted in memory, and its report.
#include "conversion/playtest.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/test_folder.h"

namespace tw {
namespace {

// The folder must end in a separator, since the file name is simply appended. The book travels in
// rawText and book.txt is not written here. The delimiter "to" matches the "turn to" of the sample
// books.
ConversionRequest EnglishRequest(const std::string& folder, const std::string& raw) {
  ConversionRequest r;
  r.rawPath = folder + "book.txt";
  r.rawText = raw;
  r.bookCode = "BK01";
  r.languageFile = std::string(TW_SOURCE_DIR) + "/resources/talewright_EN.ini";
  r.skill = "SKILL";
  r.stamina = "STAMINA";
  r.delimiters = "to";
  r.luckPhrase = "Test your Luck";
  return r;
}

// Overrides the caller's runs with 500, which the tests below rely on when they add up outcomes;
// seed and victory pass through. The folder lives until RunPlaytest has returned.
PlaytestOutcome Playtest(const std::string& raw, PlaytestOptions options = {}) {
  TestFolder folder;
  options.runs = 500;
  return RunPlaytest(EnglishRequest(folder.path, raw), options);
}

using Numbers = std::vector<std::int64_t>;

// A book is sound when it can be won and has no trap. An unreachable paragraph alone leaves it
// sound, while a trap spoils it even if a winning route exists.
struct BookCase {
  const char* name;
  std::string raw;
  bool sound;
  Numbers route, unreachable;
  std::vector<Numbers> traps;
};

TEST(Playtest, SmallBooks) {
  const BookCase cases[] = {
      {"winnable", "Intro.\n1\nTurn to 2 or turn to 3.\n2\nYou fall.\n3\nYou win.\n", true, {1, 3}, {}, {}},
      {"cannot be won", "Intro.\n1\nTurn to 2.\n2\nYou fall.\n3\nYou win.\n", false, {}, {3}, {}},
      {"a trap", "Intro.\n1\nTurn to 2 or to 4.\n2\nTurn to 3.\n3\nTurn to 2.\n4\nYou win.\n", false, {1, 4}, {}, {{2, 3}}},
      {"an unreachable paragraph", "Intro.\n1\nTurn to 3.\n2\nTurn to 3.\n3\nYou win.\n", true, {1, 3}, {2}, {}},
      {"a loop with an exit", "Intro.\n1\nTurn to 2.\n2\nTurn to 1 or to 3.\n3\nYou win.\n", true, {1, 2, 3}, {}, {}},
      {"no link at all", "Intro.\n1\nA room.\n2\nA hall.\n3\nThe end.\n", false, {}, {2, 3}, {}},
  };
  for (const BookCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PlaytestOutcome o = Playtest(c.raw);
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_FALSE(o.Refused()) << o.refusals.front();
    const PlaytestReport& r = o.report;
    // No victory is asked for, and the last paragraph is taken: 4 in the trap case, the only book
    // here with four paragraphs, and 3 in the others.
    EXPECT_EQ(r.victory, 3 + (c.traps.empty() ? 0 : 1));
    EXPECT_EQ(r.Sound(), c.sound);
    EXPECT_EQ(r.routes.shortestRoute, c.route);
    EXPECT_EQ(r.routes.unreachable, c.unreachable);
    EXPECT_EQ(r.routes.traps, c.traps);
    // A play ends in exactly one of these four ways, so the counts add up to the runs.
    EXPECT_EQ(r.plays.won + r.plays.lostInFight + r.plays.lostAtEnding + r.plays.loops, 500);
    // Some of the 500 plays must win wherever a route exists, even beside a trap, and none may win
    // without one.
    EXPECT_EQ(r.plays.won > 0, !c.route.empty());
  }
}

const std::string kFightBook =
    "The smugglers' cove.\n"
    "1\nA goblin bars the way.\nGOBLIN SKILL 8 STAMINA 8\nIf you win, turn to 2.\n"
    "2\nTest your Luck. If you are lucky, turn to 4. If you are unlucky, turn to 3.\n"
    "3\nThe cliff gives way.\n"
    "4\nTurn to 5 or to 6.\n"
    "5\nThe tide takes you.\n"
    "6\nHome.\n";

TEST(Playtest, FightsAndLuckFromTheBookFile) {
  const PlaytestOutcome o = Playtest(kFightBook);
  ASSERT_FALSE(o.Refused());
  const PlaytestReport& r = o.report;
  ASSERT_EQ(r.book.paragraphs.size(), 6u);
  EXPECT_EQ(r.book.paragraphs[0].enemies.size(), 1u);
  EXPECT_EQ(r.book.paragraphs[0].rawLine, 2);
  EXPECT_EQ(r.book.paragraphs[1].rawLine, 6);
  EXPECT_GT(r.plays.won, 0);
  ASSERT_FALSE(r.plays.killers.empty());
  EXPECT_EQ(r.plays.killers[0].enemy, "GOBLIN");
  // The hits are indexed from 0, so hits[1] belongs to paragraph 2. Nothing else links to 3 or 4,
  // so their visits must add up to those of 2.
  EXPECT_EQ(r.plays.hits[2] + r.plays.hits[3], r.plays.hits[1]);  // every luck test leads on
  const std::string text = PlaytestText(r);
  EXPECT_NE(text.find("GOBLIN (paragraph 1)"), std::string::npos) << text;
  EXPECT_NE(text.find("Shortest route to paragraph 6 (4 paragraphs): 1 -> 2 -> 4 -> 6"), std::string::npos) << text;
}

TEST(Playtest, TheSameSeedGivesTheSameReport) {
  auto text = [](std::uint64_t seed) {
    PlaytestOptions o;
    o.seed = seed;
    PlaytestReport r = Playtest(kFightBook, o).report;
    // A fixed name keeps the test folder's path out of the comparison, leaving the seed as the
    // only difference.
    r.rawName = "book.txt";
    return PlaytestJson(r);
  };
  const std::string first = text(42);
  EXPECT_EQ(text(42), first);
  EXPECT_NE(text(43), first);
}

TEST(Playtest, NeverVisitedAndTrapsArePlacedOnTheirRawLines) {
  const PlaytestOutcome o = Playtest("Intro.\n1\nTurn to 2 or to 4.\n2\nTurn to 3.\n3\nTurn to 2.\n4\nYou win.\n5\nLost.\n");
  ASSERT_FALSE(o.Refused());
  const std::string text = PlaytestText(o.report);
  const std::string raw = o.report.rawName;
  EXPECT_NE(text.find(raw + ":10: paragraph 5 is never visited"), std::string::npos) << text;
  EXPECT_NE(text.find(raw + ":4: error: trap of 2 paragraphs that no way leaves towards an ending: 2, 3"),
            std::string::npos)
      << text;
}

TEST(Playtest, JsonHoldsEveryFigureOfTheText) {
  const PlaytestReport r = Playtest(kFightBook).report;
  // Parsing throws on malformed JSON, which fails the test before any figure is compared.
  const nlohmann::json j = nlohmann::json::parse(PlaytestJson(r));
  EXPECT_EQ(j["runs"], 500);
  // No options are given, so this is the default seed.
  EXPECT_EQ(j["seed"], 1);
  EXPECT_EQ(j["victory"], 6);
  EXPECT_EQ(j["sound"], true);
  EXPECT_EQ(j["outcomes"]["won"], r.plays.won);
  EXPECT_EQ(j["outcomes"]["lostInFight"], r.plays.lostInFight);
  EXPECT_EQ(j["outcomes"]["lostAtEnding"], r.plays.lostAtEnding);
  EXPECT_EQ(j["outcomes"]["loops"], r.plays.loops);
  // The mean has passed through decimal text, so it is compared within a few units in the last
  // place rather than bit for bit.
  EXPECT_DOUBLE_EQ(j["wonLength"]["mean"].get<double>(), r.plays.MeanWonLength());
  EXPECT_EQ(j["wonLength"]["longest"], r.plays.longestWon);
  EXPECT_EQ(j["killers"][0]["enemy"], "GOBLIN");
  EXPECT_EQ(j["killers"][0]["kills"], r.plays.killers[0].kills);
  EXPECT_EQ(j["deaths"].size(), r.plays.deaths.size());
  // The list holds one entry for each paragraph in book order, so entry 1 below is paragraph 2.
  EXPECT_EQ(j["visits"].size(), 6u);
  EXPECT_EQ(j["visits"][1]["line"], 6);
  EXPECT_EQ(j["visits"][1]["visits"], r.plays.hits[1]);
  EXPECT_EQ(j["shortestRoute"], (Numbers{1, 2, 4, 6}));
  EXPECT_TRUE(j["neverVisited"].empty());
  EXPECT_TRUE(j["traps"].empty());
  EXPECT_TRUE(j["unreachable"].empty());
}

TEST(Playtest, Refusals) {
  PlaytestOptions o;
  o.victory = 9;
  EXPECT_EQ(Playtest(kFightBook, o).refusals, (std::vector<std::string>{"the victory paragraph 9 is not in the book"}));
  EXPECT_FALSE(Playtest("Only an introduction.\n").refusals.empty());
  TestFolder folder;
  ConversionRequest missing = EnglishRequest(folder.path, "");
  // An empty string would still be a given text. Without one, the book has to come from rawPath,
  // and no file was written there.
  missing.rawText.reset();
  EXPECT_FALSE(RunPlaytest(missing, {}).refusals.empty());
}

}  // namespace
}  // namespace tw
