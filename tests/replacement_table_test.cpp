#include "settings/replacement_table.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>

#include "tests/test_folder.h"
#include "text/files.h"

namespace tw {
namespace {

TEST(ReplacementTable, DefaultPairsInOrder) {
  ReplacementTable expected = {{"\x92", "'"},  {"\xB0", "o"},  {"\xAB\x20", "\""},
                               {"\x20\xBB", "\""}, {"\xAB", "\""}, {"\xBB", "\""}};
  EXPECT_EQ(DefaultReplacementTable(), expected);
}

TEST(ReplacementTable, ParsesFiles) {
  struct Case {
    const char* name;
    std::string bytes;
    ReplacementTable expected;
  };
  const Case cases[] = {
      {"two pairs", "2\r\na\r\nb\r\nc\r\nd\r\n", {{"a", "b"}, {"c", "d"}}},
      {"zero", "0\r\na\r\nb\r\n", {}},
      {"minus one", "-1\r\n", {}},
      {"no number", "x\r\n1\r\na\r\nb\r\n", {}},
      {"empty file", "", {}},
      {"leading blanks and rounding", "  1.5\r\na\r\nb\r\n", {{"a", "b"}, {"", ""}}},
      {"empty texts", "2\r\n\r\nb\r\nc\r\n\r\n", {{"", "b"}, {"c", ""}}},
      {"shorter than its count", "3\r\na\r\nb\r\nc", {{"a", "b"}, {"c", ""}, {"", ""}}},
      {"lines after the last pair ignored", "1\r\na\r\nb\r\nc\r\nd\r\n", {{"a", "b"}}},
      {"LF and lone CR end lines too", "2\na\rb\n\rc\r\nd", {{"a", "b"}, {"", "c"}}},
      {"0x1A ends the data", "2\r\na\r\nb\x1A\r\nc\r\nd\r\n", {{"a", "b"}, {"", ""}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseReplacementTable(c.bytes), c.expected) << c.name;
  // Bytes are kept as they are, tabs, blanks and NUL included.
  std::string raw("1\r\n\x92\t \r\n \0'\r\n", 12);
  EXPECT_EQ(ParseReplacementTable(raw), (ReplacementTable{{"\x92\t ", std::string(" \0'", 3)}}));
}

// A file saved by a UTF-8 editor with a byte-order mark: its characters are
// read as such, and a pair that Windows-1252 cannot hold is named and left
// out, not changed.  Without the mark the bytes are the program's own.
TEST(ReplacementTable, ReadsHandEditedUtf8Files) {
  const std::string pairs =
      "4\r\n"
      "\xE2\x80\x99\r\n'\r\n"                 // right single quotation mark: 0x92
      "\xE2\x86\x92\r\n->\r\n"                // an arrow
      "\xC2\xB0\r\n\xE2\x80\x89_\r\n"          // a thin space in the replacement
      "caf\xC3\xA9\r\ncafe\r\n";
  const ReplacementTable kept = {{"\x92", "'"}, {"caf\xE9", "cafe"}};
  const std::vector<LeftOutPair> leftOut = {{2, "\xE2\x86\x92", "->", U"\u2192"},
                                            {3, "\xC2\xB0", "\xE2\x80\x89_", U"\u2009"}};
  ParsedReplacementTable parsed = ParseReplacementTableFile("\xEF\xBB\xBF" + pairs);
  EXPECT_EQ(parsed.table, kept);
  EXPECT_EQ(parsed.leftOut, leftOut);
  // Windows-1252 texts that are also valid UTF-8 ("Ã©", the UTF-8 of "é"
  // seen as Windows-1252) stay what the program wrote.
  parsed = ParseReplacementTableFile(pairs);
  EXPECT_EQ(parsed.table.size(), 4u);
  EXPECT_EQ(parsed.table[3], (ReplacementPair{"caf\xC3\xA9", "cafe"}));
  EXPECT_TRUE(parsed.leftOut.empty());
  // A byte-order mark alone says UTF-8: the count is read after it.
  EXPECT_EQ(ParseReplacementTable("\xEF\xBB\xBF" "1\r\na\r\nb\r\n"), (ReplacementTable{{"a", "b"}}));
  // What the program writes is Windows-1252 and stays byte for byte.
  ParsedReplacementTable ours = ParseReplacementTableFile(SerializeReplacementTable(DefaultReplacementTable()));
  EXPECT_EQ(ours.table, DefaultReplacementTable());
  EXPECT_TRUE(ours.leftOut.empty());
}

TEST(ReplacementTable, HugeCountIsCapped) {
  EXPECT_EQ(ParseReplacementTable("99999999999999999999\r\na\r\nb\r\n").size(), kMaxReplacementPairs);
  EXPECT_EQ(ParseReplacementTable("1e9\r\n").size(), 1u);  // the number ends before "e"
}

TEST(ReplacementTable, SerializesWithCrLf) {
  EXPECT_EQ(SerializeReplacementTable({}), "-1\r\n");
  EXPECT_EQ(SerializeReplacementTable({{"\xAB ", "\""}, {"x", ""}}), "2\r\n\xAB \r\n\"\r\nx\r\n\r\n");
}

TEST(ReplacementTable, TextsThatCannotBeStoredAreFlattened) {
  EXPECT_EQ(StorableReplacementText("a\r\nb\rc\nd\n\re\x1A"), "a b c d  e ");
  ReplacementTable table = {{"one\r\ntwo", "x\x1Ay"}, {"a\n", "\rb"}, {"last", "pair"}};
  ReplacementTable loaded = ParseReplacementTable(SerializeReplacementTable(table));
  ReplacementTable expected = {{"one two", "x y"}, {"a ", " b"}, {"last", "pair"}};
  EXPECT_EQ(loaded, expected);
}

TEST(ReplacementTable, LoadAndSave) {
  TestFolder dir;
  std::string path = dir.path + "talewright.rpl";
  EXPECT_EQ(LoadReplacementTable(path), DefaultReplacementTable());

  ReplacementTable table = {{"\x85", "..."}, {"", ""}};
  ASSERT_TRUE(SaveReplacementTable(path, table));
  EXPECT_EQ(LoadReplacementTable(path), table);

  ASSERT_TRUE(SaveReplacementTable(path, {}));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, "-1\r\n");
  EXPECT_TRUE(LoadReplacementTable(path).empty());  // an existing empty table is no reason for defaults

  std::string error;
  EXPECT_FALSE(SaveReplacementTable(dir.path + "missing/t.rpl", table, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(LoadReplacementTableFile(dir.path + "missing.rpl").unreadable);
}

// Something at the path that cannot be read: the pairs in it may be the
// user's, so the load falls back to the defaults and says so, and no save
// replaces it.  (Permission bits would not stop root, who runs the tests.)
TEST(ReplacementTable, UnreadableFileIsReportedAndNeverReplaced) {
  TestFolder dir;
  const std::string folder = dir.path + "folder.rpl", fifo = dir.path + "fifo.rpl";
  std::filesystem::create_directory(folder);
  ASSERT_TRUE(WriteFileAtomically(folder + "/inside", "kept"));
  std::vector<std::string> paths = {folder};
#ifndef _WIN32
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  paths.push_back(fifo);  // Windows has no FIFO in a folder
#endif
  for (const std::string& path : paths) {
    LoadedReplacementTable loaded = LoadReplacementTableFile(path);
    EXPECT_TRUE(loaded.unreadable) << path;
    EXPECT_NE(loaded.error.find(path), std::string::npos) << loaded.error;
    EXPECT_EQ(loaded.table, DefaultReplacementTable()) << path;

    std::string error;
    EXPECT_FALSE(SaveReplacementTable(path, loaded.table, &error)) << path;
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
  EXPECT_EQ(ReadFile(folder + "/inside"), "kept");
#ifdef _WIN32
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder.rpl"}));  // no temporary left
#else
  struct stat info {};
  ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"fifo.rpl", "folder.rpl"}));  // no temporary left
#endif
}

}  // namespace
}  // namespace tw
