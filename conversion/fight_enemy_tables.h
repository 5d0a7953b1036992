// Pass A of the fight stage: enemy tables under a "SKILL STAMINA" header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// True for a row of digits only, the empty one included: it ends a table.
bool EndsEnemyTable(std::string_view row);

// The scores a row in its single-blank form ends with ("Premier GOBELIN 5
// 4"), when it has three fields or more and both are positive.
struct EnemyRowScores {
  std::int64_t skill = 0, stamina = 0;
};
std::optional<EnemyRowScores> ScoresOfEnemyRow(std::string_view row);

}  // namespace tw
