/*
 * Plays small hand-made books without a window. ShownParagraph lays a paragraph out as screens,
 * with links, enemies and luck tests as marks at a row and column. StartPlay makes a PlayState
 * from a book and a seed; the functions that move, fight or test luck change that state and return
 * false when they can do nothing. StepBack undoes one step at a time, dice lines and scores
 * included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/book_file_reader.h"
#include "tests/play_book_fixture.h"
#include "window_core/play_state.h"
#include "window_core/play_texts.h"

namespace tw {
namespace {

// Builds the bytes of a book file and reads them back, so the tests run on what the real reader
// delivers. The first string is the introduction, so string n is paragraph n. A failed read is
// reported, but the test goes on with the book it got.
BookFileContents Read(const std::vector<std::string>& paragraphs) {
  BookFileRead read = ReadBookFile(HandMadeBookFile(paragraphs));
  EXPECT_TRUE(read.ok()) << read.error;
  return read.book;
}

// A short book: the introduction, a choice, a fight, a luck test, a dead end.
const std::vector<std::string> kBook = {
    "Night falls.",
    "A door. Go to >2\nor to >3.",
    "Rats!\n^RAT s05/S04\nIf you win, go to >4.",
    "<Test your Luck: if\nlucky go to >4.",
    "The end.",
};

// Keeps the order of the marks and leaves out enemies and luck tests, which are no links.
std::vector<std::int64_t> Targets(const PlayScreen& screen) {
  std::vector<std::int64_t> targets;
  for (const PlayMark& m : screen.marks) {
    if (m.kind == PlayMarkKind::Link) targets.push_back(m.target);
  }
  return targets;
}

TEST(PlayParagraph, PlacesEachMarkOnItsScreenRowAndColumn) {
  // Ten lines: two screens; the link of the ninth line is on the second.
  std::string text;
  // These eight lines fill the first screen, so the next line begins the second one at row 0.
  for (int i = 1; i <= 8; ++i) text += "line " + std::to_string(i) + "\n";
  text += "then go to >2 or >3\n";
  text += std::string(25, 'x') + " go to >3";  // a long word runs on into a second row
  BookFileContents book = Read({"", text, "Two.", "Three."});

  PlayParagraph p = ShownParagraph(book, 1);
  ASSERT_EQ(p.screens.size(), 2u);
  EXPECT_TRUE(p.screens[0].marks.empty());
  const std::vector<PlayMark>& marks = p.screens[1].marks;
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[0].place.row, 0);
  EXPECT_EQ(marks[0].place.column, 11);
  EXPECT_EQ(marks[0].place.length, 2);  // ">2"
  EXPECT_EQ(marks[1].place.column, 17);
  EXPECT_EQ(marks[2].place.row, 2);     // the long line's second row
  // A row holds 21 characters. The link stands at offset 32 of its line, after 25 letters and " go
  // to ", so it falls in column 11 of the second row.
  EXPECT_EQ(marks[2].place.column, 32 - 21);
  EXPECT_EQ(Targets(p.screens[1]), (std::vector<std::int64_t>{2, 3, 3}));

  EXPECT_TRUE(ShownParagraph(book, 9).screens.empty());  // outside the book
}

TEST(PlayParagraph, FightAndLuckLinesAreMarksInReadingOrder) {
  BookFileContents book = Read(kBook);
  // The screen is copied because the paragraph it comes from is a temporary. Using at() makes a
  // paragraph without screens throw instead of reading past the end.
  const PlayScreen fight = ShownParagraph(book, 2).screens.at(0);
  ASSERT_EQ(fight.marks.size(), 2u);
  EXPECT_EQ(fight.marks[0].kind, PlayMarkKind::Enemy);
  EXPECT_EQ(fight.marks[0].place.row, 1);
  EXPECT_EQ(fight.marks[0].place.length, 12);  // the whole fight line
  EXPECT_EQ(fight.marks[1].kind, PlayMarkKind::Link);

  const PlayScreen luck = ShownParagraph(book, 3).screens.at(0);
  ASSERT_EQ(luck.marks.size(), 2u);
  EXPECT_EQ(luck.marks[0].kind, PlayMarkKind::Luck);
  EXPECT_EQ(luck.marks[0].place.length, 5);  // "<Test"
}

TEST(PlayState, WalksScreensMarksAndLinksAndGoesBack) {
  BookFileContents book = Read(kBook);
  PlayState play = StartPlay(book, 7);
  EXPECT_EQ(play.now.paragraph, 0);
  EXPECT_FALSE(FollowLink(book, play));  // the introduction has no link
  EXPECT_FALSE(MoveScreen(book, play, -1));
  ASSERT_TRUE(MoveScreen(book, play, 1));  // past the introduction: paragraph 1
  EXPECT_EQ(play.now.paragraph, 1);

  // The first link is chosen on arrival. PickMark moves by one and refuses to leave the marks at
  // either end, so one move right chooses the link to 3, which FollowLink then takes.
  EXPECT_EQ(ChosenMark(play)->target, 2);
  EXPECT_FALSE(PickMark(play, -1));
  ASSERT_TRUE(PickMark(play, 1));
  EXPECT_FALSE(PickMark(play, 1));
  ASSERT_TRUE(FollowLink(book, play));
  EXPECT_EQ(play.now.paragraph, 3);
  EXPECT_EQ(play.now.mark, 0);

  ASSERT_TRUE(StepBack(book, play));
  EXPECT_EQ(play.now.paragraph, 1);
  EXPECT_EQ(play.now.mark, 1);  // as it was, and the screens with it
  EXPECT_EQ(Targets(CurrentScreen(play)), (std::vector<std::int64_t>{2, 3}));
  // Picking a mark is no step of its own: only the move past the introduction and the followed
  // link are undone, so the second StepBack already reaches paragraph 0 and a third finds nothing.
  ASSERT_TRUE(StepBack(book, play));
  EXPECT_EQ(play.now.paragraph, 0);
  EXPECT_FALSE(StepBack(book, play));

  EXPECT_TRUE(GoToParagraph(book, play, 4));
  // The five strings are paragraphs 0 to 4, so 5 and -1 are both outside.
  EXPECT_FALSE(GoToParagraph(book, play, 5));
  EXPECT_FALSE(GoToParagraph(book, play, -1));
}

TEST(PlayState, TheSeedGivesTheSheetAndEveryRoll) {
  BookFileContents book = Read(kBook);
  PlayState a = StartPlay(book, 42), b = StartPlay(book, 42);
  const Scores& s = a.now.sheet.initial;
  EXPECT_GE(s.skill, 7);
  EXPECT_LE(s.skill, 12);
  EXPECT_GE(s.stamina, 14);
  EXPECT_LE(s.stamina, 24);
  EXPECT_GE(s.luck, 7);
  EXPECT_LE(s.luck, 12);
  // Both plays must take the same steps for their dice to agree. The empty loop fights until
  // FightOneRound returns false.
  for (PlayState* p : {&a, &b}) {
    GoToParagraph(book, *p, 2);
    while (FightOneRound(book, *p)) {
    }
  }
  EXPECT_EQ(a.now.diceLines, b.now.diceLines);
  EXPECT_EQ(a.now.sheet.current.stamina, b.now.sheet.current.stamina);
}

TEST(PlayState, AFightGoesRoundByRoundToItsEnd) {
  BookFileContents book = Read(kBook);
  PlayState play = StartPlay(book, 3);
  ASSERT_TRUE(GoToParagraph(book, play, 2));
  const std::int64_t before = play.now.sheet.current.stamina;
  std::size_t rounds = 0, playerWounds = 0;
  // The player's lost rounds are counted from the newest dice line and checked against STAMINA
  // below. The seed must be one with which the player wins, because a fatal round ends with the
  // death line and would not be counted. The limit of 200 turns an endless fight into a failure.
  while (FightOneRound(book, play)) {
    ++rounds;
    if (play.now.diceLines.back().find("you lose 2") != std::string::npos) ++playerWounds;
    ASSERT_LT(rounds, 200u);
  }
  ASSERT_GE(rounds, 2u);  // the rat has 4 STAMINA
  EXPECT_LE(play.now.enemyStamina[0], 0);
  // Each round adds one line, and the last round adds the defeat as well.
  EXPECT_EQ(play.now.diceLines.size(), rounds + 1);
  EXPECT_EQ(play.now.diceLines.back(), "RAT is defeated.");
  EXPECT_EQ(play.now.diceLines.front().rfind("Round 1: you ", 0), 0u) << play.now.diceLines.front();
  EXPECT_EQ(play.now.sheet.current.stamina, before - 2 * std::int64_t(playerWounds));

  // Each round is a step: Backspace undoes the last one.
  ASSERT_TRUE(StepBack(book, play));
  // The last round and the defeat line go together: after 5 rounds there are 6 lines, and one step
  // back leaves 4.
  EXPECT_GT(play.now.enemyStamina[0], 0);
  EXPECT_EQ(play.now.diceLines.size(), rounds - 1);
}

TEST(PlayState, StaminaZeroIsDeathUntilBackspace) {
  // The giant's scores of 40 lie far above the player's sheet, so this fight is one to lose.
  BookFileContents book = Read({"", "A giant!\n^GIANT s40/S40\nGo to >2.", "Safe."});
  PlayState play = StartPlay(book, 1);
  EXPECT_EQ(play.now.paragraph, 1);  // no introduction: the first paragraph
  const AdventureSheet start = play.now.sheet;
  while (FightOneRound(book, play)) {
  }
  ASSERT_TRUE(play.now.dead);
  EXPECT_EQ(play.now.sheet.current.stamina, 0);
  EXPECT_EQ(play.now.diceLines.back(), DeathLine());
  // Choosing a mark still works after death. It puts the link under the choice, so the refusal
  // that follows comes from being dead and not from standing on the enemy.
  ASSERT_TRUE(PickMark(play, 1));
  EXPECT_FALSE(FollowLink(book, play));
  EXPECT_FALSE(GoToParagraph(book, play, 2));
  // Death does not stop StepBack, so the whole fight can be undone round by round.
  while (StepBack(book, play)) {
  }
  EXPECT_FALSE(play.now.dead);
  EXPECT_EQ(play.now.sheet.current.stamina, start.current.stamina);
}

TEST(PlayState, LuckIsTestedOncePerMarkAndVisit) {
  BookFileContents book = Read(kBook);
  PlayState play = StartPlay(book, 5);
  EXPECT_FALSE(TryLuck(play));  // no luck mark here
  ASSERT_TRUE(GoToParagraph(book, play, 3));
  const std::int64_t luck = play.now.sheet.current.luck;
  ASSERT_TRUE(TryLuck(play));
  EXPECT_EQ(play.now.sheet.current.luck, luck - 1);
  ASSERT_EQ(play.now.diceLines.size(), 1u);
  EXPECT_EQ(play.now.diceLines[0].rfind("Luck: ", 0), 0u);
  // The state remembers that this mark was tested. StepBack brings back the state before the test,
  // with its LUCK point, so the mark can be tested again.
  EXPECT_FALSE(TryLuck(play));
  ASSERT_TRUE(StepBack(book, play));
  EXPECT_EQ(play.now.sheet.current.luck, luck);
  EXPECT_TRUE(TryLuck(play));
}

TEST(PlayState, ABookWithoutMarks) {
  BookFileContents book = Read({"Only words.", "No way on."});
  PlayState play = StartPlay(book, 0);
  ASSERT_TRUE(MoveScreen(book, play, 1));
  // Without marks there is no chosen one, so callers must check the pointer before using it.
  EXPECT_EQ(ChosenMark(play), nullptr);
  EXPECT_FALSE(PickMark(play, 1));
  EXPECT_FALSE(FollowLink(book, play));
  EXPECT_FALSE(FightOneRound(book, play));
  EXPECT_FALSE(MoveScreen(book, play, 1));
}

TEST(PlayTexts, SeedsAreDigitsThatFit) {
  // The largest seed is the greatest 64-bit value; one more is refused, not wrapped round to 0.
  // Blanks around the digits are allowed, but a sign or a letter is not.
  struct Case {
    const char* text;
    bool ok;
    std::uint64_t seed;
  } cases[] = {{"0", true, 0},           {" 123 ", true, 123}, {"18446744073709551615", true, 18446744073709551615u},
               {"18446744073709551616", false, 0}, {"", false, 0}, {"-1", false, 0}, {"12a", false, 0}};
  for (const Case& c : cases) {
    std::uint64_t seed = 99;
    EXPECT_EQ(ParseSeed(c.text, seed), c.ok) << c.text;
    // The seed is compared only after success; what a refused text leaves in it is not laid down
    // here.
    if (c.ok) EXPECT_EQ(seed, c.seed) << c.text;
  }
}

}  // namespace
}  // namespace tw
