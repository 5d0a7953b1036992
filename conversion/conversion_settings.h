// The values one conversion reads, copied by the job when it starts.
// All texts are Windows-1252.
#pragma once

#include <cstdint>
#include <string>

#include "conversion/hint_terms.h"
#include "settings/language_file.h"
#include "settings/preferences.h"
#include "settings/replacement_table.h"

namespace tw {

struct ConversionSettings {
  std::string rawText;          // the raw gamebook, already in Windows-1252
  std::string inputPath;        // the raw gamebook's file; its folder holds the bitmap folder
  std::string outputFolder;     // where the three files go; empty: the folder of inputPath
  std::string bookCode{kDefaultBookCode};
  std::string longTitle{kDefaultLongTitle};
  std::string skillWord = LanguagePack{}.skill;
  std::string staminaWord = LanguagePack{}.stamina;
  std::string delimiters = LanguagePack{}.pardel;
  std::string luckPhrase = LanguagePack{}.tyl;
  std::string languageFile;     // the language file that supplies the in-game strings
  ReplacementTable replacements = DefaultReplacementTable();
  bool removeAccents = true;
  bool decomposeLigatures = true;
  bool tabsToSpaces = true;
  std::int32_t maxEmptyLines = 0;  // the window offers 0 to 9; below 0 counts as 0
  HintTerms hintTerms;          // how the book check's hints name what the user can change
};

}  // namespace tw
