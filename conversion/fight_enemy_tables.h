// Pass A of the fight stage: enemy tables under a "SKILL STAMINA" header.
#pragma once

#include <string>

#include "conversion/fight_words.h"
#include "conversion/line_map.h"

namespace tw {

// Each header line "S T" (in any case, not the text's first line) is
// dropped, and the rows under it, up to a line of digits only (an empty
// line or a paragraph number line), become fight lines where they end with
// two positive scores.  Rewritten in the text's own buffer where it can be.
// With `origins`, appends the line of `text` that each line of the result
// came from: the header lines are the only ones dropped.
void MarkEnemyTables(std::string& text, const FightWords& words, LineMap* origins = nullptr);

}  // namespace tw
