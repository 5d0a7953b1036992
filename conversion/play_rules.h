// The play of a book: the dice, the adventure sheet, the fights and the luck
// tests, by the rules the book's marks stand for.
//
// The die is our own small generator (splitmix64) so that a seed gives the
// same rolls on every platform and library; std:: distributions do not.
// Plain records and free functions, no shared state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tw {

// splitmix64 (Steele, Lea, Flood 2014): state += 0x9E3779B97F4A7C15, then
// two xor-shift-multiply rounds.  A roll of one die is the top 32 bits of
// the next value times 6, shifted down by 32, plus 1.
struct Die {
  std::uint64_t state = 0;
};

Die SeededDie(std::uint64_t seed);
std::uint64_t NextRandom(Die& die);
int RollDie(Die& die);  // 1 .. 6

struct TwoDice {
  int first = 0, second = 0;
  int Total() const { return first + second; }
};
TwoDice RollTwoDice(Die& die);

struct Scores {
  std::int64_t skill = 0;
  std::int64_t stamina = 0;
  std::int64_t luck = 0;
};

struct AdventureSheet {
  Scores initial;  // as rolled at the start
  Scores current;
};

// SKILL 1d6 + 6, STAMINA 2d6 + 12, LUCK 1d6 + 6, rolled in that order.
AdventureSheet RollAdventureSheet(Die& die);

struct Enemy {
  std::string name;  // Windows-1252
  std::int64_t skill = 0;
  std::int64_t stamina = 0;  // goes down as the fight goes on
};

enum class RoundResult { PlayerWounds, EnemyWounds, Tie };  // who hit whom

inline constexpr std::int64_t kWound = 2;  // STAMINA lost by the lower attack strength

struct FightRound {
  TwoDice playerDice, enemyDice;  // the player's are rolled first
  std::int64_t playerAttack = 0;  // 2d6 + SKILL
  std::int64_t enemyAttack = 0;
  RoundResult result = RoundResult::Tie;
};

// One round: each side's attack strength is 2d6 + its SKILL; the lower one
// loses kWound STAMINA; a tie changes nothing.
FightRound PlayFightRound(Die& die, AdventureSheet& sheet, Enemy& enemy);

bool IsDefeated(std::int64_t stamina);  // STAMINA 0 or less

enum class FightEnd { PlayerWon, PlayerDied, Undecided };

struct Fight {
  std::vector<FightRound> rounds;
  FightEnd end = FightEnd::Undecided;
};

// Rounds until one side's STAMINA is 0 or less, at most `maxRounds` (a
// safety bound: ties could in principle go on); a side already defeated
// fights no round.
inline constexpr std::size_t kMaxFightRounds = 10000;
Fight FightToTheEnd(Die& die, AdventureSheet& sheet, Enemy& enemy, std::size_t maxRounds = kMaxFightRounds);

struct LuckTest {
  TwoDice dice;
  std::int64_t luckBefore = 0;
  bool lucky = false;
};

// 2d6 <= LUCK is lucky; LUCK then loses 1 either way (never below 0).
LuckTest TestLuck(Die& die, AdventureSheet& sheet);

}  // namespace tw
