/*
 * Rewrites enemies as fight lines inside the text's own buffer. The copying variant hands its copy
 * to the in-place one, which runs the table pass and then the one-line pass.
 */
#include "conversion/fight_marks.h"

#include "conversion/fight_enemy_tables.h"
#include "conversion/fight_one_line_enemies.h"
#include "conversion/fight_words.h"
#include "text/line_index.h"

namespace tw {

std::string InsertFightMarks(std::string_view text, std::string_view skillWord, std::string_view staminaWord) {
  std::string out(text);
  InsertFightMarksInPlace(out, skillWord, staminaWord);
  return out;
}

// Only the tables' header lines go: an enemy on one line stays one line.
void InsertFightMarksInPlace(std::string& text, std::string_view skillWord, std::string_view staminaWord,
                             LineMap* origins) {
  if (origins != nullptr) *origins = LineMap();
  if (skillWord.empty() || staminaWord.empty()) {
    if (origins != nullptr) {
      // Nothing is rewritten, so each line maps to itself: three lines give 0, 1, 2.
      origins->AppendRun(0, CountLines(text));
    }
    return;
  }
  const FightWords words = MakeFightWords(skillWord, staminaWord);
  MarkEnemyTables(text, words, origins);
  MarkOneLineEnemies(text, words);
}

}  // namespace tw
