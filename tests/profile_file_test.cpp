/*
 * Pins down how INI-style settings text is looked up and edited, first on strings in memory and
 * then in real files. ProfileValue and ProfileSectionEntries read a text, ProfileWithValue returns
 * an edited copy of it, and ReadProfileString and WriteProfileString do the like through a path.
 * Two tables fix the exact bytes expected, and a seeded random test checks the same rules on
 * arbitrary input. In the file tests the order of writes matters, since later checks read what
 * earlier ones left.
 */
#include "settings/profile_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "tests/test_folder.h"
#include "text/files.h"
#include "text/text.h"

namespace tw {
namespace {

struct ReadCase {
  const char* name;
  // A std::string, not a C string, because one case holds a NUL byte and must be built with its
  // length of 10.
  std::string profile;
  std::string section;
  std::string key;
  std::string expected;  // "<fallback>" when the key is not found
};

TEST(ProfileFile, ReadsValues) {
  // Longer than the 259 bytes a read gives back, so the cut shows in the result.
  const std::string longValue(300, 'x');
  const ReadCase cases[] = {
      {"plain", "[Pref]\r\ninput=book.txt\r\n", "Pref", "input", "book.txt"},
      {"names ignore case", "[PREF]\r\nSKILL=a\r\n", "pref", "skill", "a"},
      {"Windows-1252 case", "[\xC9T\xC9]\nCL\xC9=v\n", "\xE9t\xE9", "cl\xE9", "v"},
      {"blanks around names and value", "  [ Pref ]  \n  key  =   a b   \n", "Pref", "key", "a b"},
      {"tabs are not blanks", "[s]\nk=\tv\t\n", "s", "k", "\tv\t"},
      {"quotes kept", "[s]\nk=\"quoted\"\n", "s", "k", "\"quoted\""},
      {"value holds =", "[s]\nk=a=b\n", "s", "k", "a=b"},
      {"empty value", "[s]\nk=\n", "s", "k", ""},
      {"long value cut", "[s]\nk=" + longValue + "\n", "s", "k", std::string(259, 'x')},
      {"first section wins", "[s]\na=1\n[s]\nk=2\n", "s", "k", "<fallback>"},
      {"first key wins", "[s]\nk=1\nK=2\n", "s", "k", "1"},
      {"comment line", "[s]\n;k=1\n  ;k=2\nk=3\n", "s", "k", "3"},
      {"key before any section", "k=1\n[s]\n", "s", "k", "<fallback>"},
      {"key of another section", "[a]\nk=1\n[s]\n", "s", "k", "<fallback>"},
      {"header without ]", "[s\nk=1\n", "s", "k", "1"},
      {"text after ]", "[s] junk\nk=1\n", "s", "k", "1"},
      {"line without =", "[s]\nk\nk=2\n", "s", "k", "2"},
      {"last line without line end", "[s]\r\nk=v", "s", "k", "v"},
      {"lone CR stays in the line", "[s]\nk=v\rw\n", "s", "k", "v\rw"},
      {"NUL bytes", std::string("[s]\nk=a\0b\n", 10), "s", "k", std::string("a\0b", 3)},
      {"empty file", "", "s", "k", "<fallback>"},
  };
  for (const ReadCase& c : cases) {
    // The fallback is a text no case stores, so a key that is not found differs from a key with an
    // empty value.
    EXPECT_EQ(ProfileValue(c.profile, c.section, c.key, "<fallback>"), c.expected) << c.name;
  }
}

TEST(ProfileFile, SectionEntriesInFileOrder) {
  // Only " k = 1 " and "m=" count: x is in another section, ";c" is a comment, "j" has no "=", and
  // z stands under a second [s], which is ignored as in a lookup of one key.
  std::string profile = "[a]\nx=0\n[S]\n k = 1 \n;c=2\nm=\nj\n[s]\nz=3\n";
  auto entries = ProfileSectionEntries(profile, "s");
  // Must stop the test on a mismatch, as the lines below index both entries.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].key, "k");
  EXPECT_EQ(entries[0].value, "1");
  EXPECT_EQ(entries[1].key, "m");
  EXPECT_EQ(entries[1].value, "");
}

struct WriteCase {
  const char* name;
  std::string before;
  std::string section;
  std::string key;
  std::string value;
  // The whole text expected, so a case also proves that bytes around the edit stay as they were.
  // For a refused write it equals `before`.
  std::string after;
};

TEST(ProfileFile, WritesKeys) {
  const WriteCase cases[] = {
      {"replaced in place", "[a]\r\nk=1\r\nz=2\r\n[b]\r\n", "A", "k", "new", "[a]\r\nk=new\r\nz=2\r\n[b]\r\n"},
      {"replaced line keeps its neighbours' ends", "[a]\nK = old  \r\nz=2", "a", "k", "v", "[a]\nk=v\r\nz=2"},
      {"inserted after the last filled line", "[a]\r\nx=1\r\n\r\n  \r\n[b]\r\n", "a", "k", "v",
       "[a]\r\nx=1\r\nk=v\r\n\r\n  \r\n[b]\r\n"},
      {"inserted after a comment", "[a]\n;note\n\n", "a", "k", "v", "[a]\n;note\nk=v\n\n"},
      {"inserted under an empty section", "[a]\n\n[b]\n", "a", "k", "v", "[a]\nk=v\n\n[b]\n"},
      {"last line given a line end", "[a]\r\nx=1", "a", "k", "v", "[a]\r\nx=1\r\nk=v\r\n"},
      {"section appended", "[a]\nx=1\n", "b", "k", "v", "[a]\nx=1\n[b]\nk=v\n"},
      {"section appended after a last line without end", "[a]\r\nx=1", "b", "k", "v",
       "[a]\r\nx=1\r\n[b]\r\nk=v\r\n"},
      {"a CR ending the last line stays in it", "[a]\nx=1\r", "b", "k", "v", "[a]\nx=1\r\r\n[b]\nk=v\n"},
      {"first line end decides", "[a]\nx=1\r\n", "b", "k", "v", "[a]\nx=1\r\n[b]\nk=v\n"},
      {"new text uses CR LF", "", "Pref", "input", "a", "[Pref]\r\ninput=a\r\n"},
      {"text without any line end uses CR LF", "junk", "s", "k", "v", "junk\r\n[s]\r\nk=v\r\n"},
      {"first section of the name", "[a]\nx=1\n[A]\nk=2\n", "a", "k", "v", "[a]\nx=1\nk=v\n[A]\nk=2\n"},
      {"line breaks in the value", "", "s", "k", "a\r\nb\nc\rd", "[s]\r\nk=a  b c d\r\n"},
      {"section with ] refused", "[a]\n", "a]", "k", "v", "[a]\n"},
      {"key with = refused", "[a]\n", "a", "k=1", "v", "[a]\n"},
      {"key starting with ; refused", "[a]\n", "a", " ;k", "v", "[a]\n"},
      {"key with a line break refused", "[a]\n", "a", "k\n", "v", "[a]\n"},
  };
  for (const WriteCase& c : cases) {
    EXPECT_EQ(ProfileWithValue(c.before, c.section, c.key, c.value), c.after) << c.name;
  }
}

TEST(ProfileFile, KeysWrittenFromNothingKeepTheirOrder) {
  std::string profile;
  // Each pass edits the result of the last. The first makes the section, and the others insert
  // after its last filled line, which is why the keys keep the order of the calls.
  for (const char* key : {"input", "emptylines", "code"}) profile = ProfileWithValue(profile, "Pref", key, key);
  EXPECT_EQ(profile, "[Pref]\r\ninput=input\r\nemptylines=emptylines\r\ncode=code\r\n");
}

// Writing into arbitrary bytes: the key reads back, and apart from the
// content of the one line replaced nothing of the old text is lost.
TEST(ProfileFile, WriteIntoArbitraryBytes) {
  // Whole pieces such as "[s]" and "k=" are listed beside single bytes so that random joins often
  // form real sections and keys. The NUL needs its length given, or the view would be empty.
  const std::string_view tokens[] = {"[", "]", "=", ";", "\r", "\n", "\r\n", " ", "s", "S", "k", "K", "a",
                                     std::string_view("\0", 1), "\xC9", "\xFF", "[s]", "[a]", "k=", "\n[s]\n"};
  // A fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 random(1234);
  for (int round = 0; round < 3000; ++round) {
    std::string before;
    // From 0 to 39 tokens, so the empty text is tried too.
    int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) before += tokens[random() % std::size(tokens)];
    // Every third round writes a value with outer blanks and a line break. It is stored with the
    // break as two blanks, and reads back as "v  w" because reading trims the ends.
    std::string value = (round % 3 == 0) ? " v\r\nw " : "value";
    std::string after = ProfileWithValue(before, "s", "k", value);

    ASSERT_EQ(ProfileValue(after, "s", "k", "<none>"), TrimBlanks(StorableProfileValue(value))) << before;
    // What the write took out is found by stripping the common start and end of both texts. With
    // "k=1" made "k=value", the prefix ends after "k=", the suffix starts at the LF, and only "1"
    // is lost.
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) ++prefix;
    std::size_t suffix = 0;
    // Measured against what the prefix left over, so the two never overlap and the length taken
    // for `lost` cannot wrap below zero.
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
      ++suffix;
    }
    std::string_view lost = std::string_view(before).substr(prefix, before.size() - prefix - suffix);
    // No LF among the lost bytes means that no more than one line was touched.
    ASSERT_EQ(lost.find('\n'), std::string_view::npos) << before;
    // Writing to "s" must not change what other sections hold, including one named "k" like the
    // key and one with an empty name.
    for (const char* other : {"a", "", "k"}) {
      auto was = ProfileSectionEntries(before, other);
      auto now = ProfileSectionEntries(after, other);
      ASSERT_EQ(was.size(), now.size()) << before;
      for (std::size_t i = 0; i < was.size(); ++i) {
        ASSERT_EQ(was[i].key, now[i].key) << before;
        ASSERT_EQ(was[i].value, now[i].value) << before;
      }
    }
  }
}

TEST(ProfileFile, HugeLineIsReadAndWritten) {
  // A value of 4,194,304 bytes. Reading cuts it to 259, but writing must replace the whole line
  // and leave no tail behind.
  std::string profile = "[s]\nk=" + std::string(1 << 22, 'y') + "\n[t]\n";
  EXPECT_EQ(ProfileValue(profile, "s", "k", ""), std::string(259, 'y'));
  EXPECT_EQ(ProfileWithValue(profile, "s", "k", "short"), "[s]\nk=short\n[t]\n");
}

TEST(ProfileFile, FileReadAndWrite) {
  TestFolder dir;
  std::string path = dir.path + "talewright.cfg";
  // No file exists yet, and reading one that is missing gives the fallback.
  EXPECT_EQ(ReadProfileString("Pref", "input", "none", path), "none");

  ASSERT_TRUE(WriteProfileString("Pref", "input", "book.txt", path));
  ASSERT_TRUE(WriteProfileString("Pref", "code", "DF01", path));
  // Finds the "input" line despite the case and rewrites it in place, so the new spelling of the
  // key is stored and "code" stays second.
  ASSERT_TRUE(WriteProfileString("Pref", "INPUT", "other.txt", path));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, "[Pref]\r\nINPUT=other.txt\r\ncode=DF01\r\n");
  EXPECT_EQ(ReadProfileString("pref", "input", "none", path), "other.txt");
  EXPECT_EQ(ReadProfileString("Pref", "missing", "none", path), "none");
}

TEST(ProfileFile, FailedWritesLeaveFilesAlone) {
  TestFolder dir;
  std::string error;
  // The folder "missing" does not exist, and a write does not create it.
  EXPECT_FALSE(WriteProfileString("s", "k", "v", dir.path + "missing/x.ini", &error));
  EXPECT_FALSE(error.empty());

  // A path that exists but cannot be read as a file is not replaced.
  std::filesystem::create_directory(dir.path + "folder.ini");
  EXPECT_FALSE(WriteProfileString("s", "k", "v", dir.path + "folder.ini"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path + "folder.ini"));

  std::string path = dir.path + "a.ini";
  ASSERT_TRUE(WriteProfileString("s", "k", "v", path));
  // A refused key makes the file function return false, whereas ProfileWithValue just gives the
  // text back unchanged.
  EXPECT_FALSE(WriteProfileString("s", "k=", "w", path));
  EXPECT_EQ(ReadProfileString("s", "k", "", path), "v");
  // Also shows that the failed writes left no stray files in the folder.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.ini", "folder.ini"}));
}

}  // namespace
}  // namespace tw
