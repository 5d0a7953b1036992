// The play's rules with a seeded die: the same rolls everywhere, the scores
// in their ranges, fights and luck tests by the book's rules.
#include "conversion/play_rules.h"

#include <gtest/gtest.h>

#include <array>

namespace tw {
namespace {

TEST(PlayRules, TheDieIsTheSameOnEveryPlatform) {
  // splitmix64's published first output for seed 0, and the rolls it gives.
  Die zero = SeededDie(0);
  EXPECT_EQ(NextRandom(zero), 0xE220A8397B1DCDAFull);
  Die die = SeededDie(2024);
  std::array<int, 8> rolls{};
  for (int& r : rolls) r = RollDie(die);
  Die again = SeededDie(2024);
  for (int r : rolls) EXPECT_EQ(RollDie(again), r);
  // Two dice with one seed would still agree if the step from random number to face changed, so
  // the faces themselves are written out.
  EXPECT_EQ(rolls, (std::array<int, 8>{4, 1, 2, 1, 5, 4, 1, 4}));
}

TEST(PlayRules, EveryFaceComesUpAboutAsOften) {
  Die die = SeededDie(7);
  // Slot 0 stays empty so that a face is its own index.
  std::array<int, 7> count{};
  constexpr int kRolls = 60000;
  for (int i = 0; i < kRolls; ++i) {
    const int r = RollDie(die);
    // These must be ASSERTs: a roll outside 1 to 6 has to end the test before it indexes the
    // array.
    ASSERT_GE(r, 1);
    ASSERT_LE(r, 6);
    ++count[static_cast<std::size_t>(r)];
  }
  // Each face is expected 10000 times, give or take 1000. The fixed seed makes the counts the same
  // on every run.
  for (int face = 1; face <= 6; ++face) EXPECT_NEAR(count[static_cast<std::size_t>(face)], kRolls / 6, kRolls / 60) << face;
}

TEST(PlayRules, TheSheetIsRolledInItsRanges) {
  Die die = SeededDie(1);
  for (int i = 0; i < 500; ++i) {
    const AdventureSheet sheet = RollAdventureSheet(die);
    // The bounds are those of one die plus 6 (7 to 12) for skill and luck, and of two dice plus 12
    // (14 to 24) for stamina.
    EXPECT_GE(sheet.initial.skill, 7);
    EXPECT_LE(sheet.initial.skill, 12);
    EXPECT_GE(sheet.initial.stamina, 14);
    EXPECT_LE(sheet.initial.stamina, 24);
    EXPECT_GE(sheet.initial.luck, 7);
    EXPECT_LE(sheet.initial.luck, 12);
    EXPECT_EQ(sheet.current.skill, sheet.initial.skill);
    EXPECT_EQ(sheet.current.stamina, sheet.initial.stamina);
    EXPECT_EQ(sheet.current.luck, sheet.initial.luck);
  }
}

TEST(PlayRules, TheLowerAttackStrengthLosesTwoStamina) {
  Die die = SeededDie(3);
  AdventureSheet sheet = RollAdventureSheet(die);
  // 300 rounds cost a side at most 600, so with 1000 each neither can fall before the loop ends.
  sheet.current.stamina = 1000;
  Enemy enemy{"ORC", sheet.current.skill, 1000};  // as strong: every outcome comes up
  int ties = 0, hits = 0, wounds = 0;
  for (int i = 0; i < 300; ++i) {
    // A round changes the sheet and the enemy in place, so both scores are kept first to measure
    // the loss.
    const std::int64_t playerBefore = sheet.current.stamina, enemyBefore = enemy.stamina;
    const FightRound round = PlayFightRound(die, sheet, enemy);
    EXPECT_EQ(round.playerAttack, round.playerDice.Total() + sheet.current.skill);
    EXPECT_EQ(round.enemyAttack, round.enemyDice.Total() + enemy.skill);
    const std::int64_t playerLost = playerBefore - sheet.current.stamina, enemyLost = enemyBefore - enemy.stamina;
    if (round.playerAttack > round.enemyAttack) {
      EXPECT_EQ(round.result, RoundResult::EnemyWounds);
      EXPECT_EQ(enemyLost, 2);
      EXPECT_EQ(playerLost, 0);
      ++hits;
    } else if (round.playerAttack < round.enemyAttack) {
      EXPECT_EQ(round.result, RoundResult::PlayerWounds);
      EXPECT_EQ(playerLost, 2);
      EXPECT_EQ(enemyLost, 0);
      ++wounds;
    } else {
      EXPECT_EQ(round.result, RoundResult::Tie);
      EXPECT_EQ(playerLost + enemyLost, 0);
      ++ties;
    }
  }
  // Without these counts the test could pass with one of the three branches never entered.
  EXPECT_GT(ties, 0);
  EXPECT_GT(hits, 0);
  EXPECT_GT(wounds, 0);
}

TEST(PlayRules, AFightGoesOnUntilOneSideFalls) {
  Die die = SeededDie(11);
  AdventureSheet sheet = RollAdventureSheet(die);
  Enemy weak{"RAT", 1, 5};
  const Fight won = FightToTheEnd(die, sheet, weak);
  EXPECT_EQ(won.end, FightEnd::PlayerWon);
  // Wounds come in twos, so a stamina of 5 goes 3, 1, -1 and ends below 0, not at it.
  EXPECT_LE(weak.stamina, 0);
  EXPECT_FALSE(won.rounds.empty());

  Enemy strong{"DRAGON", 100, 100};
  const Fight lost = FightToTheEnd(die, sheet, strong);
  EXPECT_EQ(lost.end, FightEnd::PlayerDied);
  EXPECT_LE(sheet.current.stamina, 0);
  // The dragon's attack is at least 102 and the player's at most 24, so it wins each round and is
  // never wounded.
  EXPECT_EQ(strong.stamina, 100);

  // A fallen side fights no more; a fight that cannot end stops at its bound.
  Enemy dead{"GHOST", 9, 0};
  EXPECT_TRUE(FightToTheEnd(die, sheet, dead).rounds.empty());
  // The first sheet fell to the dragon, so a fight that must last needs a new one.
  AdventureSheet fresh = RollAdventureSheet(die);
  Enemy even{"TWIN", fresh.current.skill, 1000};
  fresh.current.stamina = 1000;
  // Five rounds take at most 10 of 1000 stamina, so only the bound can end this fight.
  const Fight bounded = FightToTheEnd(die, fresh, even, 5);
  EXPECT_EQ(bounded.end, FightEnd::Undecided);
  EXPECT_EQ(bounded.rounds.size(), 5u);
}

TEST(PlayRules, ALuckTestCostsOneLuckEitherWay) {
  Die die = SeededDie(5);
  AdventureSheet sheet = RollAdventureSheet(die);
  int lucky = 0, unlucky = 0;
  // Luck starts at 7 to 12 and drops by one per turn, so the loop ends after that many tests.
  while (sheet.current.luck > 0) {
    const std::int64_t before = sheet.current.luck;
    const LuckTest test = TestLuck(die, sheet);
    EXPECT_EQ(test.luckBefore, before);
    // The score before the test decides, and equality is lucky: with luck 7, a total of 7 passes
    // and 8 fails.
    EXPECT_EQ(test.lucky, test.dice.Total() <= before);
    EXPECT_EQ(sheet.current.luck, before - 1);
    (test.lucky ? lucky : unlucky)++;
  }
  EXPECT_GT(lucky + unlucky, 0);
  const LuckTest none = TestLuck(die, sheet);  // no luck left: never lucky, never below 0
  // Two dice total at least 2, which is always above a luck of 0.
  EXPECT_FALSE(none.lucky);
  EXPECT_EQ(sheet.current.luck, 0);
}

}  // namespace
}  // namespace tw
