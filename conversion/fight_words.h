// The detection words as both passes of the fight stage look for them.
#pragma once

#include <string>
#include <string_view>

#include "conversion/fight_line.h"
#include "text/text.h"

namespace tw {

struct FightWords {
  std::string skill;    // S: the skill word in capitals
  std::string stamina;  // T: the stamina word in capitals
  FightInitials initials;
  // Both words are searched for again and again: T once per line holding S.
  CaseBlindPattern findSkill;
  CaseBlindPattern findStamina;
};

// The words of a language; neither is empty.
FightWords MakeFightWords(std::string_view skillWord, std::string_view staminaWord);

}  // namespace tw
