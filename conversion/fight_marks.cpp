#include "conversion/fight_marks.h"

#include "conversion/fight_enemy_tables.h"
#include "conversion/fight_one_line_enemies.h"
#include "conversion/fight_words.h"

namespace tw {

std::string InsertFightMarks(std::string_view text, std::string_view skillWord, std::string_view staminaWord) {
  std::string out(text);
  InsertFightMarksInPlace(out, skillWord, staminaWord);
  return out;
}

void InsertFightMarksInPlace(std::string& text, std::string_view skillWord, std::string_view staminaWord) {
  if (skillWord.empty() || staminaWord.empty()) return;
  const FightWords words = MakeFightWords(skillWord, staminaWord);
  MarkEnemyTables(text, words);
  MarkOneLineEnemies(text, words);
}

}  // namespace tw
