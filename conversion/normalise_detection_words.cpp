/*
 * Works out the forms of both detection words once, then mends texts in place from them.
 */
#include "conversion/normalise_detection_words.h"

#include "conversion/normalise_colons.h"
#include "conversion/normalise_joined_words.h"
#include "text/text.h"

namespace tw {

DetectionWords MakeDetectionWords(std::string_view skillWord, std::string_view staminaWord) {
  DetectionWords words;
  // One empty word turns every repair off: the joined-word search needs a letter on each side of
  // the join.
  words.repaired = !skillWord.empty() && !staminaWord.empty();
  words.skill = UpperText(skillWord);
  words.stamina = UpperText(staminaWord);
  words.hyphens = MakeHyphenForms(words.skill, words.stamina);
  words.skillAsTyped = skillWord;
  words.staminaAsTyped = staminaWord;
  return words;
}

void RepairDetectionWords(std::string& text, const DetectionWords& words) {
  if (!words.repaired) return;
  SeparateJoinedWords(text, words.skill, words.stamina);
  RepairHyphens(text, words.hyphens);
  // Runs after the hyphen repairs: with STAMINA typed in capitals, "STAM-INA :" is "STAMINA :" by
  // now and becomes "STAMINA:".
  CloseUpColons(text, words.staminaAsTyped, words.skillAsTyped);
}

}  // namespace tw
