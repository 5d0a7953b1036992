// Language files: one profile file per language beside the program.
//
// Section "PC-engine" holds the detection words (the LanguagePack); section
// "in-game strings" the 49 texts the handheld shows; section "dummy-book" free
// text for the reader's debug build, read from the raw bytes.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace tw {

// The words of a language file that is missing or lacks them (French), which
// are also those of a conversion that is given none.
struct LanguagePack {
  std::string skill = "HABILETE";
  std::string stamina = "ENDURANCE";
  std::string luck = "CHANCE";
  std::string pardel = "au";
  std::string tyl = "Tentez votre Chance";
  bool operator==(const LanguagePack&) const = default;
};

// The keys of section "in-game strings", in the order they are read.
extern const std::array<std::string_view, 49> kInGameKeys;

struct InGameStrings {
  std::map<std::string, std::string, std::less<>> values;  // key -> value (missing keys absent)
  std::string dummyBook;  // lines separated by LF, no line breaks at its ends
};

// Base name the language files share: "talewright" gives talewright_EN.ini.
inline constexpr std::string_view kLanguageBaseName = "talewright";

// folder (with its trailing separator) + baseName + "_" + code + ".ini"; the
// name is matched without regard to letter case among the folder's files.
std::string LanguageFilePath(const std::string& folder, std::string_view baseName, std::string_view code);

// The five detection words; the French defaults for a missing file or key.
LanguagePack LoadLanguagePack(const std::string& path);

// Writes the five words into section "PC-engine", leaving the rest of the
// file untouched.  Does nothing (and succeeds) when `code` is blank.
bool SaveLanguagePack(const LanguagePack& pack, std::string_view code, const std::string& path,
                      std::string* error = nullptr);

// Section "dummy-book" of a language file's bytes (empty when none).
std::string ExtractDummyBook(std::string_view fileBytes);

// The in-game strings (values trimmed of blanks, cut to 259 characters) and
// the dummy book of the file; empty when the file is missing.
InGameStrings ReadInGameStrings(const std::string& path);

}  // namespace tw
