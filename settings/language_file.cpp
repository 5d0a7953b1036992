/*
 * Picks a language file's detection words, in-game texts and dummy book out of its bytes, and
 * writes the detection words back. Each reader loads the whole file into one buffer and works from
 * that; a file that cannot be read gives the struct's initial values, with no error told to the
 * caller. The words and the in-game texts go through the profile functions, while the dummy book
 * is cut from the raw bytes, since its lines need no key.
 */
#include "settings/language_file.h"

#include "settings/profile_file.h"
#include "text/files.h"
#include "text/text.h"

namespace tw {
namespace {

constexpr std::string_view kEngineSection = "PC-engine";
constexpr std::string_view kInGameSection = "in-game strings";
// Kept in small letters because it is searched for in a lowered copy of the file; a capital here
// would never match.
constexpr std::string_view kDummyBookHeader = "[dummy-book]";

}  // namespace

const std::array<std::string_view, 49> kInGameKeys = {
    "cancel", "series", "eqp_ini", "keyboard",
    // Adventure sheet
    "adv", "ski", "sta", "luc", "gold1", "gold2", "prov", "meal", "pot255", "potion", "pot0", "pot1", "pot2",
    "po_ski", "po_sta", "po_luc", "axn", "save", "savok", "back", "roll1", "roll2", "goto", "about", "eqp", "add",
    // Game
    "lucky", "unlucky", "fight", "flee", "you", "fski", "fsta", "dead",
    // Menus
    "m1s1", "m1s2", "m2s1", "m3s1", "m3s2", "m4s1", "m5s1", "m5s2", "m5s3",
    // About
    "engine", "pcsoft"};

std::string LanguageFilePath(const std::string& folder, std::string_view baseName, std::string_view code) {
  std::string name = std::string(baseName) + "_" + std::string(code) + ".ini";
  return folder + FindNameIgnoringCase(folder, name);
}

LanguagePack LoadLanguagePack(const std::string& path) {
  LanguagePack pack;
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return pack;
  // The pack already holds the French words, so each one serves as its own fallback: a file with
  // only "skill=SKILL" changes that word and leaves ENDURANCE and the rest. A key that is present
  // without a value gives an empty word, not the default.
  pack.skill = ProfileValue(bytes, kEngineSection, "skill", pack.skill);
  pack.stamina = ProfileValue(bytes, kEngineSection, "stamina", pack.stamina);
  pack.luck = ProfileValue(bytes, kEngineSection, "luck", pack.luck);
  pack.pardel = ProfileValue(bytes, kEngineSection, "pardel", pack.pardel);
  pack.tyl = ProfileValue(bytes, kEngineSection, "tyl", pack.tyl);
  return pack;
}

bool SaveLanguagePack(const LanguagePack& pack, std::string_view code, const std::string& path,
                      std::string* error) {
  if (TrimBlanks(code).empty()) return true;
  // All five words go in one call, which edits a single buffer and writes the file once.
  return WriteProfileStrings(kEngineSection,
                             {{"skill", pack.skill},
                              {"stamina", pack.stamina},
                              {"luck", pack.luck},
                              {"pardel", pack.pardel},
                              {"tyl", pack.tyl}},
                             path, error);
}

std::string ExtractDummyBook(std::string_view fileBytes) {
  // The header may be written in any case; "[" has no case, so positions in
  // the lowered copy are those of the file.
  std::string lowered = LowerText(fileBytes);
  std::size_t header = FindText(lowered, kDummyBookHeader);
  if (header == kNotFound) return {};
  std::size_t begin = header + kDummyBookHeader.size();
  // The first "[" ends the book, even in the middle of a line, so the text itself can hold none.
  // "[dummy-book]", CR LF, "A", CR LF, "B", CR LF, "[x]" gives "A", LF, "B".
  std::size_t end = fileBytes.find('[', begin);
  if (end == std::string_view::npos) return {};  // the book needs a section after it
  std::string_view text = fileBytes.substr(begin, end - begin);
  std::size_t first = text.find_first_not_of("\r\n");
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of("\r\n");
  return ReplaceAll(text.substr(first, last - first + 1), "\r\n", "\n");
}

InGameStrings ReadInGameStrings(const std::string& path) {
  InGameStrings strings;
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return strings;
  for (const ProfileEntry& entry : ProfileSectionEntries(bytes, kInGameSection)) {
    std::string key = LowerText(entry.key);
    for (std::string_view known : kInGameKeys) {
      // Only the keys the engine uses; the first line of a key wins.
      if (key == known) {
        // emplace leaves a key that is already there alone, which is how the first line wins. The
        // list's spelling is stored, so "CANCEL=Stop" is found under "cancel".
        strings.values.emplace(known, std::string(entry.value));
        break;
      }
    }
  }
  strings.dummyBook = ExtractDummyBook(bytes);
  return strings;
}

}  // namespace tw
