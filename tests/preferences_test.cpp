/*
 * Checks how the preferences file is loaded and saved, and how the results of the last conversion
 * are found again from it. Tests put exact bytes into a TestFolder, call the loading, saving or
 * restoring function, and compare the fields or the file's bytes. Restoring depends on the loaded
 * input and output: it goes from the book to the .LDV file, then to the .cpp file, whose NPAR
 * decides how many table entries are read from the .LDV bytes.
 */
#include "settings/preferences.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "tests/test_folder.h"
#include "text/files.h"

namespace tw {
namespace {

// ASSERT_TRUE needs a void function and leaves only this helper: after a failed write the test is
// marked as failed but runs on.
void Write(const std::string& path, std::string_view bytes) { ASSERT_TRUE(WriteFileAtomically(path, bytes)); }

void ExpectDefaults(const Preferences& p) {
  EXPECT_EQ(p.input, "");
  EXPECT_EQ(p.output, "DF01");
  EXPECT_EQ(p.language, "FR");
  EXPECT_EQ(p.title, "Le Sorcier de la montagne de Feu");
  EXPECT_EQ(p.ligatures, 1);
  EXPECT_EQ(p.accents, 1);
  EXPECT_EQ(p.tabs, 1);
  EXPECT_EQ(p.emptylines, 0);
}

// The field is always two characters wide: shorter codes are padded with blanks on the right and
// longer ones cut.
TEST(Preferences, LanguageCodeField) {
  EXPECT_EQ(LanguageCodeField(""), "  ");
  EXPECT_EQ(LanguageCodeField("E"), "E ");
  EXPECT_EQ(LanguageCodeField("fra"), "fr");
  EXPECT_TRUE(IsBlankLanguageCode("  "));
  EXPECT_TRUE(IsBlankLanguageCode(""));
  EXPECT_FALSE(IsBlankLanguageCode(" E"));
  EXPECT_FALSE(IsBlankLanguageCode("\t "));  // tabs are not blanks
}

TEST(Preferences, MissingFileOrSectionGivesDefaults) {
  TestFolder dir;
  ExpectDefaults(LoadPreferences(dir.path + "none.cfg"));
  // These keys have known names but stand in another section, so they must not be taken.
  Write(dir.path + "other.cfg", "[Other]\r\noutput=XX\r\nlanguage=\r\n");
  ExpectDefaults(LoadPreferences(dir.path + "other.cfg"));
}

// One key's line in the file (nullopt: the key is absent) and what it loads as.
struct KeyCase {
  const char* name;
  std::string key;
  std::optional<std::string> value;
  std::string expected;
};

// Returns numbers as text so that one table can serve all keys. The "?" for an unknown key matches
// no expected value, so a misspelt key in the table fails.
std::string LoadedField(const Preferences& p, const std::string& key) {
  if (key == "language") return p.language;
  if (key == "title") return p.title;
  if (key == "output") return p.output;
  if (key == "ligatures") return std::to_string(p.ligatures);
  if (key == "accents") return std::to_string(p.accents);
  if (key == "tabs") return std::to_string(p.tabs);
  if (key == "emptylines") return std::to_string(p.emptylines);
  return "?";
}

// An absent language gives the default FR, but one present and blank gives EN. A switch is read
// from its leading number, rounded half to even and clamped to 32 bits; text without a number
// gives 0, not the default, as "tabs" shows with its default of 1.
TEST(Preferences, LoadsEachKeyByItsRule) {
  const KeyCase cases[] = {
      {"language absent", "language", std::nullopt, "FR"},
      {"language empty", "language", "", "EN"},
      {"language blank", "language", "   ", "EN"},
      {"language of three letters", "language", "fra", "fr"},
      {"language of one letter", "language", "E", "E "},
      {"language keeps its case", "language", "de", "de"},
      {"title of 300 characters", "title", std::string(300, 't'), std::string(259, 't')},
      {"title trimmed", "title", "  Le Manoir  ", "Le Manoir"},
      {"output", "output", "df02", "df02"},
      {"switch off", "ligatures", "0", "0"},
      {"switch on", "accents", "1", "1"},
      {"switch not a number", "tabs", "yes", "0"},
      {"2.5 rounds to even", "emptylines", "2.5", "2"},
      {"3.5 rounds to even", "emptylines", "3.5", "4"},
      {"negative", "emptylines", " -3", "-3"},
      {"digits then junk", "emptylines", "7 lines", "7"},
      {"beyond 32 bits", "emptylines", "99999999999", std::to_string(std::numeric_limits<std::int32_t>::max())},
      {"below 32 bits", "ligatures", "-99999999999", std::to_string(std::numeric_limits<std::int32_t>::min())},
  };
  TestFolder dir;
  const std::string path = dir.path + "talewright.cfg";
  for (const KeyCase& c : cases) {
    std::string file = "[Pref]\r\n";
    // Without a value only the section header is written, which tells an absent key from an empty
    // one.
    if (c.value) file += c.key + "=" + *c.value + "\r\n";
    Write(path, file);
    EXPECT_EQ(LoadedField(LoadPreferences(path), c.key), c.expected) << c.name;
  }
}

TEST(Preferences, InputKeptOnlyWhenItExists) {
  TestFolder dir;
  const std::string path = dir.path + "talewright.cfg";
  // A UTF-8 path outside Windows-1252: its bytes are kept as they are.
  const std::string book = dir.path + "livre \xE2\x82\xAC \xE6\x9B\xB8.txt";
  // The book must really be on disk, because loading clears an input whose path does not exist.
  Write(book, "1\n");
  Write(path, "[Pref]\ninput=" + book + "\n");
  EXPECT_EQ(LoadPreferences(path).input, book);
  Write(path, "[Pref]\ninput=" + dir.path + "gone.txt\n");
  EXPECT_EQ(LoadPreferences(path).input, "");
  Write(path, "[Pref]\ninput=" + dir.path + "\n");  // a folder exists too
  EXPECT_EQ(LoadPreferences(path).input, dir.path);
}

TEST(Preferences, SaveWritesAllEightKeysInOrder) {
  TestFolder dir;
  const std::string path = dir.path + "talewright.cfg";
  Preferences p;
  // This book is never created: saving writes the path without checking it, and only loading does.
  p.input = dir.path + "book.txt";
  p.language = "";  // blank: written as two blanks
  p.emptylines = -3;
  ASSERT_TRUE(SavePreferences(path, p));
  EXPECT_EQ(ReadFile(path),
            "[Pref]\r\ninput=" + p.input +
                "\r\noutput=DF01\r\nlanguage=  \r\ntitle=Le Sorcier de la montagne de Feu\r\n"
                "ligatures=1\r\naccents=1\r\ntabs=1\r\nemptylines=-3\r\n");
  // A blank language does not survive the round trip: "" is saved as two blanks, which load as EN.
  EXPECT_EQ(LoadPreferences(path).language, "EN");
  // Saving must leave no temporary file beside the preferences.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"talewright.cfg"});
}

// The book read as Windows-1252 adds a ninth key once it is set, and only
// then; cleared, the key stays with an empty value.
TEST(Preferences, TheWindows1252BookIsANinthKeyOnceSet) {
  TestFolder dir;
  const std::string path = dir.path + "talewright.cfg";
  Preferences p;
  ASSERT_TRUE(SavePreferences(path, p));
  EXPECT_EQ(ReadFile(path).find("ansi="), std::string::npos);
  p.windows1252Input = dir.path + "old book.txt";
  ASSERT_TRUE(SavePreferences(path, p));
  EXPECT_TRUE(ReadFile(path).ends_with("emptylines=0\r\nansi=" + p.windows1252Input + "\r\n")) << ReadFile(path);
  // No such file was written, yet the path comes back: unlike input, this key is kept whether or
  // not its file exists.
  EXPECT_EQ(LoadPreferences(path).windows1252Input, p.windows1252Input);
  p.windows1252Input.clear();
  ASSERT_TRUE(SavePreferences(path, p));
  EXPECT_TRUE(ReadFile(path).ends_with("emptylines=0\r\nansi=\r\n")) << ReadFile(path);
  EXPECT_EQ(LoadPreferences(path).windows1252Input, "");
}

TEST(Preferences, SaveAndLoadRoundTrip) {
  TestFolder dir;
  const std::string path = dir.path + "talewright.cfg";
  // Without this file the input would load as empty and the comparison below would fail.
  Write(dir.path + "book.txt", "1\n");
  // Other sections and unknown keys survive; known keys are replaced in place.
  Write(path, "[Pref]\r\ntitle=old\r\nextra=kept\r\n\r\n[Window]\r\nx=1\r\n");
  Preferences p;
  p.input = dir.path + "book.txt";
  p.output = "DF07";
  p.language = "E";
  p.title = "The Warlock of Firetop Mountain";
  p.ligatures = 0;
  p.accents = 1;
  p.tabs = 0;
  p.emptylines = 2;
  ASSERT_TRUE(SavePreferences(path, p));
  Preferences back = LoadPreferences(path);
  EXPECT_EQ(back.input, p.input);
  EXPECT_EQ(back.output, "DF07");
  EXPECT_EQ(back.language, "E ");
  EXPECT_EQ(back.title, p.title);
  EXPECT_EQ(back.ligatures, 0);
  EXPECT_EQ(back.accents, 1);
  EXPECT_EQ(back.tabs, 0);
  EXPECT_EQ(back.emptylines, 2);
  const std::string file = ReadFile(path);
  // The title was the section's first line and must still be, which shows that it was replaced
  // where it stood and not appended.
  EXPECT_EQ(file.find("[Pref]\r\ntitle=The Warlock"), 0u);
  EXPECT_NE(file.find("extra=kept\r\n"), std::string::npos);
  EXPECT_NE(file.find("\r\n[Window]\r\nx=1\r\n"), std::string::npos);
}

// Saving does not create the missing folder; it returns false and fills in the error text.
TEST(Preferences, SaveIntoMissingFolderFailsAndCreatesNothing) {
  TestFolder dir;
  std::string error;
  EXPECT_FALSE(SavePreferences(dir.path + "missing/talewright.cfg", Preferences{}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(dir.Names().empty());
}

// A remembered book in its folder, with the files its last conversion left.
struct LastBook {
  TestFolder dir;
  Preferences prefs;
  LastBook() {
    prefs.input = dir.path + "book.txt";
    // Lower case on purpose: the book file is looked up as DF01.LDV, in capitals, while the .cpp
    // file keeps the name as typed.
    prefs.output = "df01";
    Write(prefs.input, "1\n");
  }
};

// Takes numbers because a string built from a literal would end at its first zero byte.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// The pieces are needed in order: input, book file, .cpp file, NPAR line. What was found before
// the missing piece is still returned, so a lone .LDV gives its bytes but no table.
TEST(Preferences, RestoreStopsAtTheFirstMissingPiece) {
  LastBook book;
  EXPECT_TRUE(RestoreLastResults(book.prefs).ldvBytes.empty());  // no book file

  // The conversion writes the book file's name in capitals.
  Write(book.dir.path + "DF01.LDV", Bytes({0, 0, 9, 0, 0, 12}));
  LastResults noCpp = RestoreLastResults(book.prefs);
  EXPECT_EQ(noCpp.ldvBytes, Bytes({0, 0, 9, 0, 0, 12}));
  EXPECT_TRUE(noCpp.cppText.empty());
  EXPECT_TRUE(noCpp.toc.empty());

  // NPAR_COUNT only begins like NPAR and must not be taken for it, so the text is kept but no
  // table is read.
  Write(book.dir.path + "df01.cpp", "#define NPAR_COUNT 1\n");
  LastResults noNpar = RestoreLastResults(book.prefs);
  EXPECT_EQ(noNpar.cppText, "#define NPAR_COUNT 1\n");
  EXPECT_TRUE(noNpar.toc.empty());

  Preferences none = book.prefs;
  none.input.clear();
  EXPECT_TRUE(RestoreLastResults(none).ldvBytes.empty());
  Preferences gone = book.prefs;
  // The .LDV and .cpp files are both present by now, yet a missing input alone stops the restore.
  gone.input = book.dir.path + "gone.txt";
  EXPECT_TRUE(RestoreLastResults(gone).ldvBytes.empty());
}

// Entry i is three bytes, highest first, starting at byte 3 * i. NPAR 120 gives 122 entries, 0 to
// 121, so the last one takes bytes 363 to 365.
TEST(Preferences, RestoresTheTableOfContents) {
  LastBook book;
  std::string ldv(400, '\0');
  ldv[0] = 1, ldv[1] = 2, ldv[2] = 3;
  ldv[363] = static_cast<char>(0xFF), ldv[364] = static_cast<char>(0x80), ldv[365] = 7;
  ldv[366] = 42;  // past entry 121: not read
  Write(book.dir.path + "DF01.LDV", ldv);
  Write(book.dir.path + "df01.cpp", "#define LDV \"DF01\"\r\n#define NPAR 120 // paragraphs\r\n");
  LastResults r = RestoreLastResults(book.prefs);
  ASSERT_EQ(r.toc.size(), 122u);
  EXPECT_EQ(r.toc[0], 0x010203);
  EXPECT_EQ(r.toc[1], 0);
  EXPECT_EQ(r.toc[121], 0xFF8007);  // bytes count unsigned
}

// The file has seven bytes, so with NPAR 2 the third of four entries reads 6, -1, -1, giving 6 *
// 65536 - 256 - 1, and the fourth reads three times -1. The length is NPAR + 2 but never below
// zero: -1 leaves one entry and -7 none.
TEST(Preferences, TableBytesBeyondTheBookCountAsMinusOne) {
  struct Case {
    const char* npar;
    std::vector<std::int64_t> toc;
  };
  const Case cases[] = {
      {"2 ", {0x000102, 0x030405, 6 * 65536 - 256 - 1, -65536 - 256 - 1}},
      {"1\n#define X 9", {0x000102, 0x030405, 6 * 65536 - 256 - 1}},  // ends at the first blank
      {"-1 ", {0x000102}},
      {"-7 ", {}},
      {"x ", {0x000102, 0x030405}},  // no number: 0
  };
  LastBook book;
  Write(book.dir.path + "DF01.LDV", Bytes({0, 1, 2, 3, 4, 5, 6}));
  for (const Case& c : cases) {
    // Only the .cpp file is replaced in each round; the seven table bytes stay the same.
    Write(book.dir.path + "df01.cpp", std::string("#define NPAR ") + c.npar);
    EXPECT_EQ(RestoreLastResults(book.prefs).toc, c.toc) << c.npar;
  }
}

TEST(Preferences, AbsurdParagraphCountIsCapped) {
  LastBook book;
  Write(book.dir.path + "DF01.LDV", Bytes({0, 0, 9}));
  Write(book.dir.path + "df01.cpp", "#define NPAR 999999999999999999 ");
  LastResults r = RestoreLastResults(book.prefs);
  // The integer division gives 5592405, so the table stops at 5592407 entries instead of growing
  // with NPAR.
  EXPECT_EQ(r.toc.size(), static_cast<std::size_t>((1 << 24) / 3 + 2));
  // The last entry lies wholly beyond the three-byte file, so its value is -65536 - 256 - 1.
  EXPECT_EQ(r.toc.back(), -65793);
}

}  // namespace
}  // namespace tw
