/*
 * Loads and saves the user's choices as keys of one profile section, and rebuilds the last
 * conversion's results from the files it left. Loading starts from the struct's defaults and puts
 * the file's values over them; saving hands all keys over as one batch. RestoreLastResults works
 * from such loaded preferences: the input gives the folder, the book code the file names, and the
 * constants file the number of table entries to decode.
 */
#include "settings/preferences.h"

#include <algorithm>
#include <limits>

#include "settings/profile_file.h"
#include "text/codepage.h"
#include "text/files.h"
#include "text/text.h"

namespace tw {
namespace {

constexpr std::string_view kSection = "Pref";
constexpr std::string_view kWindows1252Key = "ansi";
constexpr std::string_view kNparMarker = "#define NPAR ";

// A book file addresses its text with 24-bit offsets, so its offset table
// cannot hold more entries than this; a larger NPAR is a damaged file.
constexpr std::int64_t kMaxTocEntries = (std::int64_t{1} << 24) / 3;


// The name of `name` in `folder` as the folder spells it (letter case aside).
std::string PathInFolder(const std::string& folder, const std::string& name) {
  return folder + FindNameIgnoringCase(folder, name);
}

std::vector<std::int64_t> OffsetTable(std::string_view book, std::int64_t npar) {
  // The cap comes before the addition, so a huge NPAR can neither overflow the sum nor reserve
  // memory without bound. An NPAR of 400 gives 402 entries; one of -2 or less gives an empty
  // table.
  std::int64_t count = std::min(npar, kMaxTocEntries) + 2;
  std::vector<std::int64_t> toc;
  if (count <= 0) return toc;
  toc.reserve(static_cast<std::size_t>(count));
  auto byteAt = [&](std::int64_t index) -> std::int64_t {
    if (index >= static_cast<std::int64_t>(book.size())) return -1;
    // char may be signed: without the cast, byte 0xC8 could count as -56 instead of 200.
    return static_cast<unsigned char>(book[static_cast<std::size_t>(index)]);
  };
  for (std::int64_t i = 0; i < count; ++i) {
    // Bytes 01 02 03 give 65536 + 512 + 3 = 66051. An entry wholly past the end gives -65536 - 256
    // - 1 = -65793, so a short book still gets its full count of entries.
    toc.push_back(byteAt(3 * i) * 65536 + byteAt(3 * i + 1) * 256 + byteAt(3 * i + 2));
  }
  return toc;
}

}  // namespace

std::string LanguageCodeField(std::string_view text) {
  // "ENG" becomes "EN", and "E" becomes "E" and a blank.
  std::string field(text.substr(0, 2));
  field.resize(2, ' ');
  return field;
}

bool IsBlankLanguageCode(std::string_view code) { return TrimBlanks(code).empty(); }

Preferences LoadPreferences(const std::string& path) {
  Preferences prefs;
  std::string bytes;
  ReadWholeFile(path, bytes);  // a missing file leaves every default
  auto read = [&](std::string_view key, std::string_view fallback) {
    return ProfileValue(bytes, kSection, key, fallback);
  };
  prefs.input = read("input", "");
  if (!FileExists(prefs.input)) prefs.input.clear();
  prefs.output = read("output", prefs.output);
  prefs.language = LanguageCodeField(read("language", prefs.language));
  // Two defaults meet here: a missing key keeps the struct's "FR", while a key that is present but
  // blank gives "EN".
  if (IsBlankLanguageCode(prefs.language)) prefs.language = "EN";
  prefs.title = read("title", prefs.title);
  // The fallback is text, so a missing key takes the same path as a stored one. A key present
  // without a value is not missing: it reads as 0, not 1.
  prefs.ligatures = PreferenceInteger(read("ligatures", "1"));
  prefs.accents = PreferenceInteger(read("accents", "1"));
  prefs.tabs = PreferenceInteger(read("tabs", "1"));
  prefs.emptylines = PreferenceInteger(read("emptylines", "0"));
  prefs.windows1252Input = read(kWindows1252Key, "");
  return prefs;
}

bool SavePreferences(const std::string& path, const Preferences& prefs, std::string* error) {
  const std::string language = LanguageCodeField(prefs.language);
  // The entries below hold views, so these texts need names that live until the write; temporaries
  // would leave the views dangling.
  const std::string ligatures = NumberText(prefs.ligatures);
  const std::string accents = NumberText(prefs.accents);
  const std::string tabs = NumberText(prefs.tabs);
  const std::string emptylines = NumberText(prefs.emptylines);
  std::vector<ProfileEntry> entries{{"input", prefs.input},   {"output", prefs.output}, {"language", language},
                                    {"title", prefs.title},   {"ligatures", ligatures}, {"accents", accents},
                                    {"tabs", tabs},           {"emptylines", emptylines}};
  std::string bytes;
  ReadWholeFile(path, bytes);
  // Getting the line break back means that the key is absent, which an empty fallback could not
  // tell from a key with an empty value.
  const bool hasKey = ProfileValue(bytes, kSection, kWindows1252Key, "\n") != "\n";  // no value holds a line break
  // An existing key is written even when the choice is now empty, so that the old path does not
  // come back at the next load.
  if (!prefs.windows1252Input.empty() || hasKey) entries.push_back({kWindows1252Key, prefs.windows1252Input});
  return WriteProfileStrings(kSection, entries, path, error);
}

LastResults RestoreLastResults(const Preferences& prefs) {
  LastResults results;
  // Both tests come before any file is opened. A path separator in the book code would lead the
  // names built below out of the folder.
  if (prefs.input.empty() || !FileExists(prefs.input)) return results;
  // The book code is Windows-1252 and names the files as the conversion
  // wrote them: in UTF-8, the book file's name in capitals.
  if (std::any_of(prefs.output.begin(), prefs.output.end(), IsPathSeparator)) return results;
  const std::string folder = OutputFolder(prefs.input);
  const std::string code = Windows1252ToUtf8(prefs.output);

  // UpperText gets the code while it is still Windows-1252, and the conversion follows. The code
  // "df01" looks for "DF01.LDV" here and "df01.cpp" below.
  if (!ReadWholeFile(PathInFolder(folder, Windows1252ToUtf8(UpperText(prefs.output)) + ".LDV"), results.ldvBytes)) {
    return results;
  }
  if (!ReadWholeFile(PathInFolder(folder, code + ".cpp"), results.cppText)) return results;

  std::size_t marker = FindText(results.cppText, kNparMarker);
  if (marker == kNotFound) return results;
  std::string_view rest = std::string_view(results.cppText).substr(marker + kNparMarker.size());
  // The number ends at the next blank; when there is none, find gives npos and the whole rest is
  // passed on, of which NumberValue takes the leading number.
  std::int64_t npar = NumberValue(rest.substr(0, rest.find(' ')));
  results.toc = OffsetTable(results.ldvBytes, npar);
  return results;
}

std::int32_t PreferenceInteger(std::string_view text) {
  std::int64_t value = NumberValue(text);
  // Clamped while still 64 bits wide, since the cast alone would not keep a large value:
  // 3000000000 becomes 2147483647.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace tw
