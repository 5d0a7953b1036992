// The settings of an English book for tests that check or map a small raw
// text: code BK01, the English words, the shipped English language file.
#pragma once

#include <string>

#include "conversion/conversion_request.h"
#include "conversion/conversion_settings.h"

namespace tw {

inline ConversionSettings English(const std::string& rawBytes) {
  ConversionSettings s;
  s.rawText = DecodeRawText(rawBytes);
  s.bookCode = "BK01";
  s.skillWord = "SKILL";
  s.staminaWord = "STAMINA";
  s.delimiters = "to";
  s.luckPhrase = "Test your Luck";
  s.languageFile = std::string(TW_SOURCE_DIR) + "/resources/talewright_EN.ini";
  return s;
}

}  // namespace tw
