// Stage 5: enemies become fight lines "^NAME s05/S12" that the reader acts on.
// The line's own form (SkillInitial, TwoDigits) is conversion/fight_line.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "conversion/fight_line.h"
#include "conversion/line_map.h"
#include "conversion/paragraphs.h"

namespace tw {

// Pass A (enemy tables under a "SKILL STAMINA" header) then pass B (one-line
// enemies).  With an empty skill or stamina word the text is unchanged.
std::string InsertFightMarks(std::string_view text, std::string_view skillWord, std::string_view staminaWord);

// InsertFightMarks done on `text` itself, giving the same bytes: the text is
// rewritten in its own buffer, and only copied from the first new line that
// is longer than what it replaces (a long enemy table) on.  With `origins`,
// it is set to the 0-based line of `text` that each line of the result came
// from (lines split at LF): a table's header line is the only line the stage
// drops; the others are kept or rewritten in place.
void InsertFightMarksInPlace(std::string& text, std::string_view skillWord, std::string_view staminaWord,
                             LineMap* origins = nullptr);

// "Inserted N Fight marks in paragraphs 12, 45(x3), 67": each "^" belongs to
// the last paragraph found at or before it (positions of stage 7).
std::string FightLogLine(std::string_view text, const ParagraphTable& table, std::int64_t fightCount);

}  // namespace tw
