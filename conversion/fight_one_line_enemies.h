// Pass B of the fight stage: enemies written on one line.
#pragma once

#include <string>

#include "conversion/fight_words.h"

namespace tw {

// Each line holding S, looked at once in order, becomes a fight line when
// T follows and the text between and after the words is a score.
// Rewritten in the text's own buffer where it can be.
void MarkOneLineEnemies(std::string& text, const FightWords& words);

}  // namespace tw
