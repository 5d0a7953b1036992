/*
 * Checks how language files are found, read and saved, using small files written to a fresh folder
 * for each test, then the two files shipped in the resources folder. Detection words come from
 * [PC-engine], with French defaults for missing keys. The in-game strings and the dummy book come
 * from their own sections of the same file, so a save of the detection words must leave those
 * sections byte for byte as they were.
 */
#include "settings/language_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/test_folder.h"
#include "text/files.h"

namespace tw {
namespace {

// ASSERT_TRUE leaves only this helper when the write fails; the calling test is marked failed but
// runs on.
void Write(const std::string& path, std::string_view bytes) { ASSERT_TRUE(WriteFileAtomically(path, bytes)); }

// EXPECT_TRUE is used because the ASSERT macros return without a value and so cannot stand in a
// function that returns a string.
std::string Read(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(path, bytes));
  return bytes;
}

// Each oddity here exercises a reading rule: keys in capitals, a padded value, a repeated cancel,
// an unknown key and a commented-out line. The closing [end] is needed too, since a dummy book
// with no section after it reads as empty.
const char kLanguageFile[] =
    "[PC-engine]\r\n"
    "SKILL=SKILL\r\n"
    "pardel=to, at\r\n"
    "\r\n"
    "[in-game strings]\r\n"
    "cancel=  Cancel  \r\n"
    "DEAD=You died.\r\n"
    "cancel=second\r\n"
    "unknown=ignored\r\n"
    "; fight=commented out\r\n"
    "\r\n"
    "[Dummy-Book]\r\n"
    "\r\n"
    "Intro\r\n"
    "1\r\n"
    "turn to 2\r\n"
    "\r\n"
    "[end]\r\n";

TEST(LanguageFile, PathMatchesFileNameWithoutCase) {
  TestFolder dir;
  Write(dir.path + "talewright_EN.ini", "");
  EXPECT_EQ(LanguageFilePath(dir.path, "talewright", "EN"), dir.path + "talewright_EN.ini");
  // The result carries the name as it is on disk, not as it was asked for, so "en" still gives the
  // EN file.
  EXPECT_EQ(LanguageFilePath(dir.path, "talewright", "en"), dir.path + "talewright_EN.ini");
  // No file: the name as built, the code's blank kept.
  EXPECT_EQ(LanguageFilePath(dir.path, "talewright", "E "), dir.path + "talewright_E .ini");
  EXPECT_EQ(LanguageFilePath(dir.path, "renamed", "EN"), dir.path + "renamed_EN.ini");
}

TEST(LanguageFile, LoadsDetectionWordsWithFrenchDefaults) {
  TestFolder dir;
  LanguagePack missing = LoadLanguagePack(dir.path + "none.ini");
  EXPECT_EQ(missing.skill, "HABILETE");
  EXPECT_EQ(missing.stamina, "ENDURANCE");
  EXPECT_EQ(missing.luck, "CHANCE");
  EXPECT_EQ(missing.pardel, "au");
  EXPECT_EQ(missing.tyl, "Tentez votre Chance");

  Write(dir.path + "x.ini", kLanguageFile);
  LanguagePack pack = LoadLanguagePack(dir.path + "x.ini");
  EXPECT_EQ(pack.skill, "SKILL");
  EXPECT_EQ(pack.pardel, "to, at");
  EXPECT_EQ(pack.stamina, "ENDURANCE");  // missing key: its default
  EXPECT_EQ(pack.tyl, "Tentez votre Chance");
}

TEST(LanguageFile, SaveKeepsEveryOtherByte) {
  TestFolder dir;
  std::string path = dir.path + "talewright_EN.ini";
  Write(path, kLanguageFile);
  LanguagePack pack{"SKILL", "STAMINA", "LUCK", "to", "Test your Luck"};
  ASSERT_TRUE(SaveLanguagePack(pack, "EN", path));
  std::string expected = kLanguageFile;
  // Only the first section may change, so the expected bytes swap everything before the blank line
  // ahead of [in-game strings]. The skill and pardel lines are rewritten where they stood, the key
  // SKILL becoming lower case, and the absent stamina, luck and tyl are added after them, still
  // ahead of that blank line.
  expected.replace(0, expected.find("\r\n\r\n[in-game"),
                   "[PC-engine]\r\nskill=SKILL\r\npardel=to\r\nstamina=STAMINA\r\nluck=LUCK\r\ntyl=Test your Luck");
  EXPECT_EQ(Read(path), expected);
  EXPECT_EQ(LoadLanguagePack(path).stamina, "STAMINA");
}

TEST(LanguageFile, SaveCreatesMissingFileAndSkipsBlankCode) {
  TestFolder dir;
  std::string path = dir.path + "talewright_DE.ini";
  LanguagePack pack{"a", "b", "c", "d", "e"};
  // A code of blanks counts as success although nothing is written, so a true result does not
  // prove that a file exists.
  EXPECT_TRUE(SaveLanguagePack(pack, "  ", path));
  EXPECT_FALSE(FileExists(path));

  ASSERT_TRUE(SaveLanguagePack(pack, "DE", path));
  EXPECT_EQ(Read(path), "[PC-engine]\r\nskill=a\r\nstamina=b\r\nluck=c\r\npardel=d\r\ntyl=e\r\n");

  std::string error;
  // The parent folder is not created for the caller; its absence makes the save fail with a
  // message.
  EXPECT_FALSE(SaveLanguagePack(pack, "DE", dir.path + "missing/x.ini", &error));
  EXPECT_FALSE(error.empty());
}

TEST(LanguageFile, DummyBook) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;
  };
  // The book runs from its header to the next [ anywhere, and without one the result is empty.
  // Breaks at both ends are stripped, and CR LF inside becomes LF: "A\r\nB" gives "A\nB", while
  // "A\rB" keeps its lone CR.
  const Case cases[] = {
      {"no header", "[PC-engine]\r\nskill=x\r\n", ""},
      {"last section", "[dummy-book]\r\n1\r\nturn to 2\r\n", ""},
      {"followed by a section", "[dummy-book]\r\n\r\n1\r\nturn to 2\r\n\r\n[end]", "1\nturn to 2"},
      {"header in capitals", "[DUMMY-BOOK]\n1\n[x]", "1"},
      {"Windows-1252 capitals elsewhere", "[\xC9]\n[dummy-book]\nA\xC9\n[x]", "A\xC9"},
      {"ends at a [ inside a line", "[dummy-book]\nsee [note]\nmore\n[x]", "see "},
      {"line breaks in any mix at the ends", "[dummy-book]\n\r\r\nA\r\nB\n\r\n\r[x]", "A\nB"},
      {"lone CR and LF inside kept", "[dummy-book]\nA\rB\nC\n\rD\n[x]", "A\rB\nC\n\rD"},
      {"only line breaks", "[dummy-book]\r\n\r\n[x]", ""},
      {"first header wins", "[dummy-book]\nA\n[dummy-book]\nB\n[x]", "A"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtractDummyBook(c.bytes), c.expected) << c.name;
}

TEST(LanguageFile, InGameStrings) {
  TestFolder dir;
  EXPECT_TRUE(ReadInGameStrings(dir.path + "none.ini").values.empty());

  Write(dir.path + "x.ini", kLanguageFile);
  InGameStrings strings = ReadInGameStrings(dir.path + "x.ini");
  // Keys come back in lower case and values trimmed. The first cancel wins over "second", and the
  // unknown key and the commented-out fight are left out.
  std::map<std::string, std::string, std::less<>> expected = {{"cancel", "Cancel"}, {"dead", "You died."}};
  EXPECT_EQ(strings.values, expected);
  EXPECT_EQ(strings.dummyBook, "Intro\n1\nturn to 2");

  Write(dir.path + "y.ini", "[PC-engine]\r\nskill=SKILL\r\n");
  InGameStrings none = ReadInGameStrings(dir.path + "y.ini");
  EXPECT_TRUE(none.values.empty());
  EXPECT_TRUE(none.dummyBook.empty());

  // A value is cut to 259 bytes, so 300 go in and the last 41 are lost.
  Write(dir.path + "z.ini", "[in-game strings]\nseries=" + std::string(300, 's') + "\n");
  EXPECT_EQ(ReadInGameStrings(dir.path + "z.ini").values.at("series"), std::string(259, 's'));
}

TEST(LanguageFile, ShippedFilesAreComplete) {
  struct Shipped {
    const char* code;
    LanguagePack words;
  };
  const Shipped shipped[] = {
      {"EN", {"SKILL", "STAMINA", "LUCK", "to", "Test your Luck"}},
      {"FR", {"HABILETE", "ENDURANCE", "CHANCE", "au", "Tentez votre Chance"}},
  };
  for (const Shipped& s : shipped) {
    std::string path = std::string(TW_SOURCE_DIR "/resources/talewright_") + s.code + ".ini";
    ASSERT_TRUE(FileExists(path)) << path;
    LanguagePack pack = LoadLanguagePack(path);
    EXPECT_EQ(pack.skill, s.words.skill) << s.code;
    EXPECT_EQ(pack.stamina, s.words.stamina) << s.code;
    EXPECT_EQ(pack.luck, s.words.luck) << s.code;
    EXPECT_EQ(pack.pardel, s.words.pardel) << s.code;
    EXPECT_EQ(pack.tyl, s.words.tyl) << s.code;
    InGameStrings strings = ReadInGameStrings(path);
    // A key added to kInGameKeys needs a value in both shipped files, or this loop fails for the
    // one without it.
    for (std::string_view key : kInGameKeys) {
      auto found = strings.values.find(key);
      EXPECT_TRUE(found != strings.values.end() && !found->second.empty()) << s.code << " " << key;
    }
    EXPECT_FALSE(strings.dummyBook.empty()) << s.code;
    std::string bytes = Read(path);
    EXPECT_EQ(bytes.find('"'), std::string::npos) << s.code;
    EXPECT_EQ(bytes.find('\\'), std::string::npos) << s.code;
  }
}

}  // namespace
}  // namespace tw
