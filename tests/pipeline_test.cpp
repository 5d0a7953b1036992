// The whole conversion: golden books with their expected .LDV, .cpp and .log,
// and the job's contract with its sink (order of hand-overs, stop requests).
//
// To review a change of output, run the tests with TW_UPDATE_GOLDEN=1: the
// expected files are rewritten from the current output, and git diff shows
// what moved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "conversion/conversion_job.h"
#include "tests/test_folder.h"
#include "text/codepage.h"
#include "text/files.h"
#include "text/text.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

const std::string kSourceDir = TW_SOURCE_DIR;
const std::string kGoldenDir = kSourceDir + "/tests/golden/";
const std::string kEnglish = kSourceDir + "/resources/talewright_EN.ini";
const std::string kFrench = kSourceDir + "/resources/talewright_FR.ini";

JobOptions FixedTime() {
  JobOptions options;
  options.useFixedTime = true;
  options.fixedTime = LocalTime{2016, 3, 21, 14, 5, 9};
  return options;
}

struct GoldenCase {
  const char* name;       // folder under tests/golden/, holding raw.txt and maybe CODE/*.bmp
  const char* code;
  bool english;
  bool accents = true, ligatures = true, tabs = true;
  int emptyLines = 0;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

ConversionSettings SettingsFor(const GoldenCase& c, const std::string& folder) {
  ConversionSettings s;
  s.rawText = Utf8ToWindows1252(DropUtf8Bom(ReadFile(kGoldenDir + c.name + "/raw.txt")));
  s.inputPath = folder + "raw.txt";
  s.bookCode = c.code;
  s.longTitle = c.english ? "A Test of Golden Files" : "Le Livre d'or";
  if (c.english) {
    s.skillWord = "SKILL";
    s.staminaWord = "STAMINA";
    s.delimiters = "to";
    s.luckPhrase = "Test your Luck";
  }
  s.languageFile = c.english ? kEnglish : kFrench;
  s.removeAccents = c.accents;
  s.decomposeLigatures = c.ligatures;
  s.tabsToSpaces = c.tabs;
  s.maxEmptyLines = c.emptyLines;
  return s;
}

void CopyBitmaps(const GoldenCase& c, const std::string& folder) {
  std::string from = kGoldenDir + c.name + "/" + c.code;
  if (fs::is_directory(from)) fs::copy(from, folder + c.code);
}

void CompareOrUpdate(const std::string& expectedPath, const std::string& actual) {
  if (std::getenv("TW_UPDATE_GOLDEN")) {
    ASSERT_TRUE(WriteFileAtomically(expectedPath, actual));
    return;
  }
  std::string expected;
  ASSERT_TRUE(ReadWholeFile(expectedPath, expected)) << "missing golden file " << expectedPath;
  EXPECT_EQ(actual, expected) << "differs from " << expectedPath << " (TW_UPDATE_GOLDEN=1 rewrites it)";
}

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, OutputMatchesReviewedFiles) {
  const GoldenCase& c = GetParam();
  TestFolder folder;
  CopyBitmaps(c, folder.path);
  ConversionResults r = RunConversion(SettingsFor(c, folder.path), ConversionSink{}, FixedTime());
  ASSERT_TRUE(r.ldvWritten && r.cppWritten && r.logWritten);

  std::string base = kGoldenDir + c.name + "/expected.";
  std::string ldv = ReadFile(folder.path + UpperText(c.code) + ".LDV");
  EXPECT_EQ(ldv, r.ldvBytes);
  CompareOrUpdate(base + "LDV", ldv);
  std::string cpp = ReadFile(folder.path + c.code + ".cpp");
  EXPECT_EQ(cpp, r.cppText);
  CompareOrUpdate(base + "cpp", cpp);
  // The log names the output folder, which differs per run.
  CompareOrUpdate(base + "log", ReplaceAll(ReadFile(folder.path + c.code + ".log"), folder.path, "{FOLDER}/"));
  CompareOrUpdate(base + "preview", r.preview.text);
}

INSTANTIATE_TEST_SUITE_P(
    Books, Golden,
    ::testing::Values(GoldenCase{"french", "DF01", false},
                      GoldenCase{"english", "en01", true},
                      GoldenCase{"keep_accents", "KA01", false, false, false, false, 2},
                      GoldenCase{"empty", "EM01", false},
                      GoldenCase{"no_paragraphs", "NP01", true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The job's contract with its sink ----

struct Recorder {
  std::vector<std::string> events;
  std::vector<int> positions;
  ConversionSink Sink() {
    ConversionSink sink;
    sink.status = [this](const std::string& s) { events.push_back("status:" + s); };
    sink.progress = [this](int p) { positions.push_back(p); };
    sink.preview = [this](const Preview&) { events.push_back("preview"); };
    sink.done = [this](const ConversionResults&) { events.push_back("done"); };
    return sink;
  }
};

ConversionSettings SmallBook(const std::string& folder) {
  ConversionSettings s;
  s.rawText = "Intro\n1\nRendez-vous au 2.\n2\nFin.\n";
  s.inputPath = folder + "book.txt";
  s.languageFile = kFrench;
  return s;
}

TEST(Job, HandsOverStatusesInStageOrderThenPreviewThenDone) {
  TestFolder folder;
  Recorder rec;
  RunConversion(SmallBook(folder.path), rec.Sink(), FixedTime());
  const std::vector<std::string> want = {
      "status:Remove accented chars, decompose ligatures...", "status:Replace strings...",
      "status:Insert Goto-Paragraph marks...", "status:Insert \"Test your Luck\" marks...",
      "status:Insert Fight marks...", "status:Format to fit Gamebuino screen...",
      "status:Generate Table-of-Content...", "status:Integrate bitmaps...", "status:Save new Gamebook...",
      "preview", "done"};
  EXPECT_EQ(rec.events, want);
  // Folding reports the index of the byte just handled, so it stops short of
  // the top; formatting reports lines done and ends there.
  ASSERT_FALSE(rec.positions.empty());
  EXPECT_EQ(rec.positions.front(), 0);
  EXPECT_EQ(rec.positions.back(), 65535);
  EXPECT_EQ(std::count(rec.positions.begin(), rec.positions.end(), 65535), 1);
  EXPECT_EQ(std::count(rec.positions.begin(), rec.positions.end(), 0), 1);
}

TEST(Job, FoldingOffSkipsItsStatusAndProgress) {
  TestFolder folder;
  Recorder rec;
  ConversionSettings s = SmallBook(folder.path);
  s.removeAccents = s.decomposeLigatures = false;
  RunConversion(s, rec.Sink(), FixedTime());
  ASSERT_FALSE(rec.events.empty());
  EXPECT_EQ(rec.events.front(), "status:Replace strings...");
  ASSERT_FALSE(rec.positions.empty());
  EXPECT_GT(rec.positions.front(), 0);  // the first post comes from formatting
}

TEST(Job, BookCodeCaseNamesTheFiles) {
  TestFolder folder;
  ConversionSettings s = SmallBook(folder.path);
  s.bookCode = "df01";
  fs::create_directory(folder.path + "df01");
  ConversionResults r = RunConversion(s, ConversionSink{}, FixedTime());
  EXPECT_TRUE(r.ldvWritten && r.cppWritten && r.logWritten);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"DF01.LDV", "df01", "df01.cpp", "df01.log"}));
  std::string log = ReadFile(folder.path + "df01.log");
  EXPECT_NE(log.find("\"DF01.LDV\" and \"df01.cpp\" correctly generated in " + folder.path), std::string::npos);
}

TEST(Job, SecondRunReplacesTheLog) {
  TestFolder folder;
  RunConversion(SmallBook(folder.path), ConversionSink{}, FixedTime());
  RunConversion(SmallBook(folder.path), ConversionSink{}, FixedTime());
  std::string log = ReadFile(folder.path + "DF01.log");
  EXPECT_EQ(log.rfind("[log created on 2016.03.21.14.05.09]\r\nFound 2 paragraphs\r\n", 0), 0u) << log;
  EXPECT_EQ(log.find("[log created", 1), std::string::npos);
}

TEST(Job, StopRequestEndsTheJobBeforeItsNextWrite) {
  // Stop as soon as the paragraphs are being searched: no source, no book file, no hand-over after.
  TestFolder folder;
  bool stop = false;
  std::vector<std::string> events;
  ConversionSink sink;
  sink.status = [&](const std::string& s) {
    events.push_back(s);
    if (s == "Generate Table-of-Content...") stop = true;
  };
  sink.preview = [&](const Preview&) { events.push_back("preview"); };
  sink.done = [&](const ConversionResults&) { events.push_back("done"); };
  sink.stopRequested = [&] { return stop; };
  ConversionResults r = RunConversion(SmallBook(folder.path), sink, FixedTime());
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(events.back(), "Generate Table-of-Content...");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"DF01.log"});
  EXPECT_EQ(ReadFile(folder.path + "DF01.log"), "[log created on 2016.03.21.14.05.09]\r\n");
}

TEST(Job, InvalidBookCodeIsRefusedBeforeAnythingIsWritten) {
  TestFolder folder;
  for (const char* code : {"", ".", "..", "a/b", "a\\b", "x:y", "*", "q?", "\"", "<", ">", "|", "tab\t"}) {
    ConversionSettings s = SmallBook(folder.path);
    s.bookCode = code;
    ConversionResults r = RunConversion(s, ConversionSink{}, FixedTime());
    EXPECT_TRUE(r.refused) << code;
    EXPECT_FALSE(r.errors.empty());
  }
  EXPECT_TRUE(folder.Names().empty());
}

TEST(Job, UnwritableBookFileIsReportedAndEarlierSourceKept) {
  TestFolder folder;
  fs::create_directory(folder.path + "DF01.LDV");  // a folder where the book file must go
  ConversionResults r = RunConversion(SmallBook(folder.path), ConversionSink{}, FixedTime());
  EXPECT_TRUE(r.cppWritten);
  EXPECT_FALSE(r.ldvWritten);
  EXPECT_FALSE(r.errors.empty());
  std::string log = ReadFile(folder.path + "DF01.log");
  EXPECT_NE(log.find("[!] Could not write \"DF01.LDV\" in " + folder.path + "\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("correctly generated"), std::string::npos);
}

TEST(Job, BookFileTooLargeForOffsetsIsNotWritten) {
  TestFolder folder;
  ConversionSettings s = SmallBook(folder.path);
  s.removeAccents = s.decomposeLigatures = false;
  // Lines of 20 characters plus LF: about 17 MB of text after formatting.
  std::string line = "abcdefghij klmnopqrs\n";
  s.rawText.clear();
  s.rawText.reserve(17u << 20);
  while (s.rawText.size() < (17u << 20)) s.rawText += line;
  ConversionResults r = RunConversion(s, ConversionSink{}, FixedTime());
  EXPECT_TRUE(r.ldvTooLarge);
  EXPECT_FALSE(r.ldvWritten);
  EXPECT_FALSE(FileExists(folder.path + "DF01.LDV"));
  std::string log = ReadFile(folder.path + "DF01.log");
  EXPECT_NE(log.find("[!] Book file too large for 3-byte offsets: " + NumberText(static_cast<std::int64_t>(r.ldvBytes.size())) +
                     " bytes -> not written\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace tw
