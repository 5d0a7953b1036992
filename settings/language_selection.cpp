/*
 * Settles which of two files stands for a language code, the program folder's or the user's, and
 * lists, saves and creates languages on that basis. Reading and writing both look for the user's
 * copy first, so saved words are read back from the file they went to. Choosing the file to write
 * can itself create the user's folder and copy, so it has to come before the words are written.
 * The disk is asked anew at each call, so the answers follow files that come and go.
 */
#include "settings/language_selection.h"

#include <algorithm>

#include "settings/preferences.h"
#include "text/files.h"

namespace tw {
namespace {

// Only the length of this pattern is used: 7 characters. CodeOfFileName tests the parts by their
// positions, so the two must change together.
constexpr std::string_view kNamePattern = "_??.ini";

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// The code of a file named baseName + "_" + two characters + ".ini", or "".
// File names are file-system bytes, so only ASCII letters change case: the
// code then finds its file again, as the file lookup ignores ASCII case.
std::string CodeOfFileName(std::string_view name, std::string_view baseName) {
  // The length is tested first, which keeps every position below in range. With the base name
  // "talewright" (10 characters), "talewright_en.ini" has 17 and gives "EN"; "talewright_eng.ini"
  // has 18 and is passed over. The two code characters are not checked to be letters.
  if (name.size() != baseName.size() + kNamePattern.size()) return {};
  if (!SameIgnoringAsciiCase(name.substr(0, baseName.size()), baseName)) return {};
  std::string_view tail = name.substr(baseName.size());
  if (tail[0] != '_' || !SameIgnoringAsciiCase(tail.substr(3), ".ini")) return {};
  return {AsciiUpper(tail[1]), AsciiUpper(tail[2])};
}

std::string UserCopyPath(const SettingsLocations& locations, std::string_view code) {
  return LanguageFilePath(locations.userLanguageFolder, locations.baseName, code);
}

std::string ShippedPath(const SettingsLocations& locations, std::string_view code) {
  return LanguageFilePath(locations.programFolder, locations.baseName, code);
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// The user's language folder, created when missing; false when no file can
// be made in it.
bool UserFolderReady(const SettingsLocations& locations, std::string* error) {
  // The folder has to exist before it can be tried for writing, hence the order. Both callers come
  // here only after ProgramFolderTakesEdits said no, which is why the message names the two
  // folders.
  if (EnsureFolder(locations.userLanguageFolder) && FolderWritable(locations.userLanguageFolder)) return true;
  SetError(error, "neither " + locations.programFolder + " nor " + locations.userLanguageFolder +
                      " can be written");
  return false;
}

}  // namespace

std::vector<std::string> AvailableLanguageCodes(const SettingsLocations& locations) {
  std::vector<std::string> codes;
  for (const std::string* folder : {&locations.programFolder, &locations.userLanguageFolder}) {
    for (const std::string& name : ListRegularFiles(*folder)) {
      std::string code = CodeOfFileName(name, locations.baseName);
      if (!code.empty()) codes.push_back(std::move(code));
    }
  }
  // A language with both a shipped file and a user's copy is in the list twice here. unique drops
  // only neighbours that are equal, so the sort must come first.
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return codes;
}

std::string LanguageFileToRead(const SettingsLocations& locations, std::string_view code) {
  std::string userCopy = UserCopyPath(locations, code);
  return FileExists(userCopy) ? userCopy : ShippedPath(locations, code);
}

bool LanguageFileExists(const SettingsLocations& locations, std::string_view code) {
  return FileExists(LanguageFileToRead(locations, code));
}

std::string LanguageFileToWrite(const SettingsLocations& locations, std::string_view code, std::string* error) {
  // Once a user's copy exists it is what gets read, so it is what gets written.
  std::string userCopy = UserCopyPath(locations, code);
  if (FileExists(userCopy)) return userCopy;
  // This path begins with programFolder exactly as given; the substr below relies on that to cut
  // out the bare file name.
  std::string shipped = ShippedPath(locations, code);
  // The file may not exist yet; a save then makes one that holds only the detection words.
  if (ProgramFolderTakesEdits(locations)) return shipped;

  if (!UserFolderReady(locations, error)) return {};
  if (!FileExists(shipped)) return userCopy;  // a language of the user's alone
  std::string bytes;
  if (!ReadWholeFile(shipped, bytes)) {
    SetError(error, "cannot read " + shipped);
    return {};
  }
  // The copy takes the shipped file's name, so both spell the code alike.
  userCopy = locations.userLanguageFolder + shipped.substr(locations.programFolder.size());
  // The copy must be complete before its path is returned: SaveLanguagePack changes only its five
  // keys, so the other sections have to be there already. An empty path tells the caller of the
  // failure.
  if (!WriteFileAtomically(userCopy, bytes, error)) return {};
  return userCopy;
}

bool SaveLanguageWords(const SettingsLocations& locations, std::string_view code, const LanguagePack& pack,
                       std::string* error) {
  // Tested before the path is asked for, so that a blank code makes no folder and no copy.
  if (IsBlankLanguageCode(code)) return true;
  std::string path = LanguageFileToWrite(locations, code, error);
  if (path.empty()) return false;
  return SaveLanguagePack(pack, code, path, error);
}

std::optional<NewLanguageProblem> CheckNewLanguageCode(const SettingsLocations& locations, std::string_view code) {
  // The order decides the message: "en" and "E1" fail here, "ENG" fails on its length. An empty
  // code passes this test, as all_of is true for no characters, and is caught by the length test.
  if (!std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
    return NewLanguageProblem{"Illegal language code.", "Please use only letters A to Z."};
  }
  if (code.size() != 2) return NewLanguageProblem{"Illegal language code.", "Please use two (2) letters."};
  if (LanguageFileExists(locations, code)) {
    return NewLanguageProblem{"This language already exists.", "Please use another code."};
  }
  return std::nullopt;
}

bool CreateLanguage(const SettingsLocations& locations, std::string_view code, std::string* error) {
  // Keeps an existing language from being overwritten. Letters and length are not looked at here;
  // those rules are CheckNewLanguageCode's.
  if (LanguageFileExists(locations, code)) {
    SetError(error, "the language " + std::string(code) + " exists already");
    return false;
  }
  std::string english = LanguageFileToRead(locations, "EN");
  std::string bytes;
  // Read before any folder is made, so a missing English file leaves the disk as it was.
  if (!ReadWholeFile(english, bytes)) {
    SetError(error, "no English language file to copy: " + english);
    return false;
  }
  std::string folder = locations.programFolder;
  if (!ProgramFolderTakesEdits(locations)) {
    if (!UserFolderReady(locations, error)) return false;
    folder = locations.userLanguageFolder;
  }
  return WriteFileAtomically(LanguageFilePath(folder, locations.baseName, code), bytes, error);
}

}  // namespace tw
