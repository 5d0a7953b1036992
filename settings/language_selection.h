// Which language files exist, which one to read and which one to write, and
// the creation of new languages.
//
// The shipped language files lie in the program folder.  When that folder
// cannot be written (an installed program), the user's copies lie in the
// user's language folder: a user's copy is always read in preference to the
// shipped file and always written once it exists; the first save of a
// shipped language copies the shipped file there first, so its in-game
// strings and dummy book come along.  No edit is lost for want of write
// rights.  File names are matched without regard to letter case.
//
// Codes are the two characters of the file name before ".ini", as texts of
// the program.  The functions keep no state; call them from the window's
// thread (they touch the same files as the window's saves).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/language_file.h"
#include "settings/settings_locations.h"

namespace tw {

// The codes of every file baseName + "_??.ini" in the program folder and the
// user's language folder, their ASCII letters in capitals, each once, in
// byte order.
std::vector<std::string> AvailableLanguageCodes(const SettingsLocations& locations);

// The user's copy of the language when there is one, else the program
// folder's file (which may not exist).
std::string LanguageFileToRead(const SettingsLocations& locations, std::string_view code);

// True when LanguageFileToRead names an existing file.
bool LanguageFileExists(const SettingsLocations& locations, std::string_view code);

// The file that a save of the language goes to: the user's copy when there is
// one; else the program folder's file when that folder can be written; else
// the user's copy, made first (its folder created, the shipped file copied
// into it when there is one).  "" with *error when none can be had.
std::string LanguageFileToWrite(const SettingsLocations& locations, std::string_view code,
                                std::string* error = nullptr);

// Writes the detection words into the file of LanguageFileToWrite, keeping
// the rest of it.  A blank code writes nothing and succeeds.
bool SaveLanguageWords(const SettingsLocations& locations, std::string_view code, const LanguagePack& pack,
                       std::string* error = nullptr);

// The two lines of the New language dialog's error message.
struct NewLanguageProblem {
  std::string first, second;
};

// The New language rules, in order: only the letters A to Z, exactly two of
// them, no language file for the code yet.  nullopt when the code passes.
std::optional<NewLanguageProblem> CheckNewLanguageCode(const SettingsLocations& locations, std::string_view code);

// Copies the English file (as LanguageFileToRead finds it) to the new code's
// file, in the program folder when it can be written, else in the user's
// language folder.  False with *error, and no file made, when there is no
// English file, when the code already has a file, or when the copy fails.
bool CreateLanguage(const SettingsLocations& locations, std::string_view code, std::string* error = nullptr);

}  // namespace tw
