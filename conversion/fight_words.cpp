/*
 * Puts both detection words in capitals and prepares the search patterns from those capitals, once
 * for both passes.
 */
#include "conversion/fight_words.h"

namespace tw {

FightWords MakeFightWords(std::string_view skillWord, std::string_view staminaWord) {
  FightWords words{UpperText(skillWord), UpperText(staminaWord), FightLineInitials(skillWord, staminaWord), {}, {}};
  words.findSkill = PrepareUpperFind(words.skill);
  words.findStamina = PrepareUpperFind(words.stamina);
  return words;
}

}  // namespace tw
