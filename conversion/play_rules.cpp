/*
 * Rolls dice, sheets, fights and luck tests from one Die the caller owns. Each draw advances its
 * state, so the order of draws decides every later result. Fights and luck tests write to the
 * caller's sheet, so wounds and lost luck carry over to whatever is played next.
 */
#include "conversion/play_rules.h"

#include <algorithm>

namespace tw {

Die SeededDie(std::uint64_t seed) { return Die{seed}; }

std::uint64_t NextRandom(Die& die) {
  std::uint64_t z = (die.state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Scales the top 32 bits instead of taking a remainder: 0x80000000 gives 3 + 1 = 4, and the
// largest value, 0xFFFFFFFF, gives 5 + 1 = 6.
int RollDie(Die& die) { return static_cast<int>(((NextRandom(die) >> 32) * 6) >> 32) + 1; }

TwoDice RollTwoDice(Die& die) {
  TwoDice dice;
  dice.first = RollDie(die);
  dice.second = RollDie(die);
  return dice;
}

AdventureSheet RollAdventureSheet(Die& die) {
  AdventureSheet sheet;
  sheet.initial.skill = RollDie(die) + 6;
  sheet.initial.stamina = RollTwoDice(die).Total() + 12;
  sheet.initial.luck = RollDie(die) + 6;
  sheet.current = sheet.initial;
  return sheet;
}

FightRound PlayFightRound(Die& die, AdventureSheet& sheet, Enemy& enemy) {
  FightRound round;
  round.playerDice = RollTwoDice(die);
  round.enemyDice = RollTwoDice(die);
  round.playerAttack = round.playerDice.Total() + sheet.current.skill;
  round.enemyAttack = round.enemyDice.Total() + enemy.skill;
  if (round.playerAttack > round.enemyAttack) {
    round.result = RoundResult::EnemyWounds;
    // Not clamped: an enemy with 1 left goes to -1, which IsDefeated counts as defeated.
    enemy.stamina -= kWound;
  } else if (round.playerAttack < round.enemyAttack) {
    round.result = RoundResult::PlayerWounds;
    sheet.current.stamina -= kWound;
  }
  return round;
}

bool IsDefeated(std::int64_t stamina) { return stamina <= 0; }

Fight FightToTheEnd(Die& die, AdventureSheet& sheet, Enemy& enemy, std::size_t maxRounds) {
  Fight fight;
  while (true) {
    if (IsDefeated(sheet.current.stamina)) {
      fight.end = FightEnd::PlayerDied;
      return fight;
    }
    if (IsDefeated(enemy.stamina)) {
      fight.end = FightEnd::PlayerWon;
      return fight;
    }
    // Tested after both defeats, so a blow in the last allowed round still decides the fight;
    // otherwise `end` keeps its default, Undecided.
    if (fight.rounds.size() >= maxRounds) return fight;
    fight.rounds.push_back(PlayFightRound(die, sheet, enemy));
  }
}

LuckTest TestLuck(Die& die, AdventureSheet& sheet) {
  LuckTest test;
  test.dice = RollTwoDice(die);
  test.luckBefore = sheet.current.luck;
  test.lucky = test.dice.Total() <= sheet.current.luck;
  sheet.current.luck = std::max<std::int64_t>(0, sheet.current.luck - 1);
  return test;
}

}  // namespace tw
