// The last step of the normalisation: SKILL and STAMINA words put back where
// the typesetting broke them.
#pragma once

#include <string>
#include <string_view>

#include "conversion/normalise_hyphens.h"

namespace tw {

// What the repairs need of the two words, worked out once: the book check
// repairs line by line.
struct DetectionWords {
  bool repaired = false;  // neither word is empty
  std::string skill, stamina;  // in capitals
  HyphenForms hyphens;
  std::string skillAsTyped, staminaAsTyped;
};

DetectionWords MakeDetectionWords(std::string_view skillWord, std::string_view staminaWord);

// With S and T the two words in capitals, in this order: S T joined becomes
// S, a blank, T; the hyphen repairs of S, then of T; staminaWord " :"
// becomes staminaWord ":", then the same for skillWord (the words as typed).
void RepairDetectionWords(std::string& text, const DetectionWords& words);

}  // namespace tw
