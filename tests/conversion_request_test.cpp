// From the user's inputs to the settings of a conversion: what is read, what
// is taken from the language file, and every problem reported as a value.
#include "conversion/conversion_request.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>

#include "tests/test_folder.h"
#include "text/files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Calls DecodeRawText and PrepareConversion directly, without starting the program. RequestFixture
// supplies a request that is valid as it stands; a test changes some of its fields, prepares it,
// and looks at either the settings or the list of problems. This shows which source wins when a
// value is given twice, how paths are normalised, and that a bad input yields a problem with a
// kind and a message rather than an exception.
const std::string kEnglish = std::string(TW_SOURCE_DIR) + "/resources/talewright_EN.ini";

TEST(ConversionRequest, DecodesRawBytesToTheProgramsText) {
  struct Case {
    std::string bytes, text;
  };
  // In the third case the complete arrow sequence becomes one question mark and the lone C3 at the
  // end becomes another.
  const Case cases[] = {
      {"\xEF\xBB\xBFplain", "plain"},                   // the byte-order mark goes
      {"caf\xC3\xA9 \xC5\x93uvre", "caf\xE9 \x9Cuvre"},  // UTF-8 to Windows-1252
      {"\xE2\x86\x92 \xC3", "? ?"},                      // no Windows-1252 form; malformed
      {"a\xEF\xBB\xBF", "a?"},                           // a mark inside the text is a character
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeRawText(c.bytes), c.text) << c.bytes;
}

// Tests rely on this request being acceptable when untouched, so that a reported problem comes
// from their own change. The constructor uses EXPECT because the ASSERT macros return from the
// function, which a constructor does not allow.
struct RequestFixture {
  TestFolder folder;
  ConversionRequest request;
  RequestFixture() {
    EXPECT_TRUE(WriteFileAtomically(folder.path + "book.txt", "\xEF\xBB\xBF" "1\nTurn to 2.\n"));
    fs::create_directory(folder.path + "sub");
    // The detour through "sub" is deliberate: the settings must come out with the plain path. The
    // folder is created first so that the path can be followed.
    request.rawPath = folder.path + "sub/../book.txt";
    request.languageFile = kEnglish;
  }
};

TEST(ConversionRequest, ReadsTheRawFileAndTakesMissingWordsFromTheLanguageFile) {
  RequestFixture f;
  f.request.skill = "FORCE";
  f.request.maxEmptyLines = 3;
  f.request.removeAccents = false;
  // This folder does not exist, and the request is accepted all the same. The path comes out
  // without its dots and with a separator at the end.
  f.request.outputFolder = f.folder.path + "sub/./../out";
  PreparedConversion p = PrepareConversion(f.request);
  ASSERT_TRUE(p.ok()) << p.problems.front().message;
  const ConversionSettings& s = p.settings;
  EXPECT_EQ(s.rawText, "1\nTurn to 2.\n");
  EXPECT_EQ(s.inputPath, f.folder.path + "book.txt");
  EXPECT_EQ(s.outputFolder, f.folder.path + "out" + kPathSeparator);
  // The word given in the request wins over the language file; the words left unset below are
  // filled from that file.
  EXPECT_EQ(s.skillWord, "FORCE");
  EXPECT_EQ(s.staminaWord, "STAMINA");
  EXPECT_EQ(s.delimiters, "to");
  EXPECT_EQ(s.luckPhrase, "Test your Luck");
  EXPECT_EQ(s.languageFile, kEnglish);
  EXPECT_EQ(s.replacements, DefaultReplacementTable());
  EXPECT_EQ(s.maxEmptyLines, 3);
  EXPECT_FALSE(s.removeAccents);
  EXPECT_TRUE(s.decomposeLigatures && s.tabsToSpaces);
}

TEST(ConversionRequest, RelativePathsAreMadeAbsolute) {
  RequestFixture f;
  // relative returns an empty path when there is no way from the current folder, as between two
  // drives, hence the skip below.
  f.request.rawPath = fs::relative(f.folder.path + "book.txt").string();
  f.request.outputFolder = fs::relative(f.folder.path).string();
  if (f.request.rawPath.empty()) GTEST_SKIP() << "the temporary folder is on another drive than the current folder";
  ASSERT_NE(f.request.rawPath.front(), '/');
  PreparedConversion p = PrepareConversion(f.request);
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p.settings.inputPath, f.folder.path + "book.txt");
  EXPECT_EQ(p.settings.outputFolder, f.folder.path);
}

TEST(ConversionRequest, LoadedTextAndTableWinOverFiles) {
  RequestFixture f;
  f.request.rawPath = f.folder.path + "not-there.txt";  // names the folder; never read
  f.request.rawText = "already \xE9";
  ASSERT_TRUE(WriteFileAtomically(f.folder.path + "t.rpl", "1\r\na\r\nb\r\n"));
  f.request.replacementsFile = f.folder.path + "t.rpl";
  PreparedConversion fromFile = PrepareConversion(f.request);
  ASSERT_TRUE(fromFile.ok());
  EXPECT_EQ(fromFile.settings.rawText, "already \xE9");
  EXPECT_EQ(fromFile.settings.replacements, (ReplacementTable{{"a", "b"}}));

  // An empty table still counts as given: the result stays empty instead of falling back to the
  // default table or to the file.
  f.request.replacements = ReplacementTable{};
  f.request.replacementsFile = "/nonexistent.rpl";  // not read: the table is given
  PreparedConversion given = PrepareConversion(f.request);
  ASSERT_TRUE(given.ok());
  EXPECT_TRUE(given.settings.replacements.empty());
}

TEST(ConversionRequest, EachProblemIsReportedWithItsKindAndPath) {
  using K = RequestProblemKind;
  struct Case {
    const char* name;
    // The lambdas in the table capture nothing, which lets them convert to this plain function
    // pointer.
    void (*spoil)(RequestFixture&);
    K kind;
    std::string named;  // in the message
  };
  const Case cases[] = {
      {"raw missing", [](RequestFixture& f) { f.request.rawPath = f.folder.path + "gone.txt"; }, K::RawUnreadable,
       "gone.txt"},
      {"raw a folder", [](RequestFixture& f) { f.request.rawPath = f.folder.path + "sub"; }, K::RawIsFolder, "sub"},
#ifndef _WIN32  // Windows has no FIFO in a folder
      {"raw a FIFO",
       [](RequestFixture& f) {
         // Opening a pipe for reading blocks until a writer appears, so a version that simply
         // opened the path would hang here. The ASSERT leaves only the lambda, not the test.
         ASSERT_EQ(::mkfifo((f.folder.path + "pipe").c_str(), 0600), 0);
         f.request.rawPath = f.folder.path + "pipe";
       },
       K::RawUnreadable, "pipe"},
#endif
      {"code with a slash", [](RequestFixture& f) { f.request.bookCode = "a/b"; }, K::BadBookCode, "/"},
      {"code empty", [](RequestFixture& f) { f.request.bookCode = ""; }, K::BadBookCode, "empty"},
      {"language missing", [](RequestFixture& f) { f.request.languageFile = f.folder.path + "xx.ini"; },
       K::LanguageFileMissing, "xx.ini"},
      {"language a folder", [](RequestFixture& f) { f.request.languageFile = f.folder.path + "sub"; },
       K::LanguageFileMissing, "sub"},
      {"table missing", [](RequestFixture& f) { f.request.replacementsFile = f.folder.path + "t.rpl"; },
       K::ReplacementsUnreadable, "t.rpl"},
      {"table a folder", [](RequestFixture& f) { f.request.replacementsFile = f.folder.path + "sub"; },
       K::ReplacementsUnreadable, "sub"},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps one spoiled field from leaking into the next.
    RequestFixture f;
    c.spoil(f);
    PreparedConversion p = PrepareConversion(f.request);
    // Exactly one problem is expected, so a single fault must not cause follow-up reports.
    // Stopping here also protects the index below.
    ASSERT_EQ(p.problems.size(), 1u) << c.name;
    EXPECT_EQ(p.problems[0].kind, c.kind) << c.name;
    EXPECT_NE(p.problems[0].message.find(c.named), std::string::npos) << c.name << ": " << p.problems[0].message;
  }
}

TEST(ConversionRequest, AllProblemsAreReportedAtOnce) {
  RequestFixture f;
  f.request.rawPath = f.folder.path + "gone.txt";
  f.request.bookCode = "..";
  // An empty path is reported as a missing language file.
  f.request.languageFile = "";
  f.request.replacementsFile = f.folder.path + "gone.rpl";
  PreparedConversion p = PrepareConversion(f.request);
  std::vector<RequestProblemKind> kinds;
  for (const RequestProblem& problem : p.problems) kinds.push_back(problem.kind);
  using K = RequestProblemKind;
  // Comparing whole vectors fixes the order too: raw text, book code, language file, replacement
  // table. A check that stopped at its first problem would fail.
  EXPECT_EQ(kinds, (std::vector<K>{K::RawUnreadable, K::BadBookCode, K::LanguageFileMissing, K::ReplacementsUnreadable}));
  EXPECT_FALSE(p.ok());
}

}  // namespace
}  // namespace tw
