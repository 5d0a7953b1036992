#include "conversion/normalise_detection_words.h"

#include "conversion/normalise_joined_words.h"
#include "text/text.h"

namespace tw {

DetectionWords MakeDetectionWords(std::string_view skillWord, std::string_view staminaWord) {
  DetectionWords words;
  words.repaired = !skillWord.empty() && !staminaWord.empty();
  words.skill = UpperText(skillWord);
  words.stamina = UpperText(staminaWord);
  words.hyphens = MakeHyphenForms(words.skill, words.stamina);
  words.staminaColon = std::string(staminaWord) + " :";
  words.staminaClosed = std::string(staminaWord) + ":";
  words.skillColon = std::string(skillWord) + " :";
  words.skillClosed = std::string(skillWord) + ":";
  return words;
}

void RepairDetectionWords(std::string& text, const DetectionWords& words) {
  if (!words.repaired) return;
  SeparateJoinedWords(text, words.skill, words.stamina);
  RepairHyphens(text, words.hyphens);
  ReplaceAllInPlace(text, words.staminaColon, words.staminaClosed);
  ReplaceAllInPlace(text, words.skillColon, words.skillClosed);
}

}  // namespace tw
