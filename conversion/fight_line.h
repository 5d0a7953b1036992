// The fight line "^GOBLIN s05/S12" that the reader on the handheld acts on:
// written by the fight stage, read back by the book map.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tw {

// One enemy as its fight line holds it.
struct FightLine {
  std::string_view enemy;  // from the line read, or to the line written
  std::int64_t skill = 0;
  std::int64_t stamina = 0;
};

// The letters that stand before the two scores.
struct FightInitials {
  char skill = '\0';
  char stamina = '\0';
};

// The skill initial: the first character of the skill word, lower-cased when
// the two words start alike (SKILL/STAMINA give s), upper-cased otherwise.
char SkillInitial(std::string_view skillWord, std::string_view staminaWord);

// SkillInitial and the stamina word's first character in capitals.
FightInitials FightLineInitials(std::string_view skillWord, std::string_view staminaWord);

// NumberValue of the text with at least two digits: 5 -> "05", "" -> "00".
std::string TwoDigits(std::string_view text);

// "^", the enemy, a blank, the skill initial and score, "/", the stamina
// initial and score, each score with at least two digits and a "-" before
// a negative one; appended to `out`.
void AppendFightLine(std::string& out, const FightLine& fight, FightInitials initials);

// The line as AppendFightLine writes it: the enemy is what stands between
// the "^" and the last blank (a view into `line`), the scores follow the
// character after that blank and the one after the first "/" past it.
// What a line lacks reads as an empty enemy or scores of 0.
FightLine ReadFightLine(std::string_view line);

}  // namespace tw
