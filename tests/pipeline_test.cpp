// The whole conversion: golden books with their expected .LDV, .cpp and .log,
// and the job's contract with its sink (order of hand-overs, stop requests,
// one completion whatever happens).
//
// To review a change of output, run the tests with TW_UPDATE_GOLDEN=1: the
// expected files are rewritten from the current output, and git diff shows
// what moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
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
  ConversionResults r = ConvertBook(SettingsFor(c, folder.path), ConversionSink{}, FixedTime());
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

// Every hand-over of a RunConversion, in order; `done` keeps the results.
struct Recorder {
  std::vector<std::string> events;
  std::vector<ConversionStage> stages;
  std::vector<int> positions;
  ConversionResults results;
  int doneCalls = 0;
  std::atomic<bool> stop{false};

  ConversionSink Sink() {
    ConversionSink sink;
    sink.status = [this](ConversionStage stage, const std::string& s) {
      stages.push_back(stage);
      events.push_back("status:" + s);
    };
    sink.progress = [this](int p) { positions.push_back(p); };
    sink.preview = [this](const Preview&) { events.push_back("preview"); };
    sink.done = [this](ConversionResults r) {
      ++doneCalls;
      results = std::move(r);
      events.push_back("done");
    };
    sink.stop = &stop;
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

TEST(Job, HandsOverStatusesInStageOrderThenPreviewThenDoneOnce) {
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
  using S = ConversionStage;
  EXPECT_EQ(rec.stages, (std::vector<S>{S::Folding, S::Replacing, S::GotoMarks, S::LuckMarks, S::FightMarks,
                                        S::Formatting, S::Paragraphs, S::Bitmaps, S::Saving}));
  EXPECT_EQ(rec.doneCalls, 1);
  EXPECT_FALSE(rec.results.stopped);
  EXPECT_EQ(rec.results.npar, 2);
  EXPECT_EQ(rec.results.ldvBytes, ReadFile(folder.path + "DF01.LDV"));
  EXPECT_FALSE(rec.results.preview.text.empty());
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
  ConversionResults r = ConvertBook(s, ConversionSink{}, FixedTime());
  EXPECT_TRUE(r.ldvWritten && r.cppWritten && r.logWritten);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"DF01.LDV", "df01", "df01.cpp", "df01.log"}));
  std::string log = ReadFile(folder.path + "df01.log");
  EXPECT_NE(log.find("\"DF01.LDV\" and \"df01.cpp\" correctly generated in " + folder.path), std::string::npos);
}

TEST(Job, SecondRunReplacesTheLog) {
  TestFolder folder;
  ConvertBook(SmallBook(folder.path), ConversionSink{}, FixedTime());
  ConvertBook(SmallBook(folder.path), ConversionSink{}, FixedTime());
  std::string log = ReadFile(folder.path + "DF01.log");
  EXPECT_EQ(log.rfind("[log created on 2016.03.21.14.05.09]\r\nFound 2 paragraphs\r\n", 0), 0u) << log;
  EXPECT_EQ(log.find("[log created", 1), std::string::npos);
}

// A stop seen at any stage: the job hands over nothing but its one `done`,
// says it was stopped, and leaves the files of the job before it as they
// were, its log included.
TEST(Job, StopAtAnyStageEndsWithOneDoneAndLeavesTheEarlierFiles) {
  using S = ConversionStage;
  for (S at : {S::Folding, S::Replacing, S::GotoMarks, S::LuckMarks, S::FightMarks, S::Formatting, S::Paragraphs,
               S::Bitmaps, S::Saving}) {
    SCOPED_TRACE(static_cast<int>(at));
    TestFolder folder;
    fs::create_directory(folder.path + "DF01");  // the pictures' folder stays as it was
    ConversionSettings earlier = SmallBook(folder.path);
    earlier.rawText = "Before\n1\nThe end.\n";
    ASSERT_TRUE(ConvertBook(earlier, ConversionSink{}, FixedTime()).ldvWritten);
    const std::vector<std::string> names = folder.Names();
    std::vector<std::string> bytes;
    for (const std::string& name : names) bytes.push_back(ReadFile(folder.path + name));

    Recorder rec;
    ConversionSink sink = rec.Sink();
    sink.status = [&](S stage, const std::string& s) {
      rec.events.push_back("status:" + s);
      if (stage == at) rec.stop = true;
    };
    RunConversion(SmallBook(folder.path), sink, FixedTime());
    EXPECT_EQ(rec.doneCalls, 1);
    ASSERT_GE(rec.events.size(), 2u);
    EXPECT_EQ(rec.events[rec.events.size() - 2].rfind("status:", 0), 0u) << "no hand-over after the stop";
    EXPECT_EQ(rec.events.back(), "done");
    EXPECT_TRUE(rec.results.stopped);
    EXPECT_FALSE(rec.results.cppWritten || rec.results.ldvWritten || rec.results.logWritten);
    EXPECT_EQ(folder.Names(), names);
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(ReadFile(folder.path + names[i]), bytes[i]) << names[i];
  }
}

TEST(Job, StopDuringProgressOrBeforeTheStart) {
  // Seen in a progress post: no further post, and formatting is the last status.
  TestFolder folder;
  Recorder rec;
  ConversionSink sink = rec.Sink();
  sink.progress = [&](int p) {
    rec.positions.push_back(p);
    if (p > 0) rec.stop = true;
  };
  RunConversion(SmallBook(folder.path), sink, FixedTime());
  EXPECT_EQ(rec.doneCalls, 1);
  EXPECT_TRUE(rec.results.stopped);
  EXPECT_EQ(std::count_if(rec.positions.begin(), rec.positions.end(), [](int p) { return p > 0; }), 1);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"status:Remove accented chars, decompose ligatures...", "done"}));

  // Set before the job starts: not even the log is created.
  TestFolder empty;
  Recorder early;
  early.stop = true;
  RunConversion(SmallBook(empty.path), early.Sink(), FixedTime());
  EXPECT_EQ(early.events, std::vector<std::string>{"done"});
  EXPECT_TRUE(early.results.stopped);
  EXPECT_TRUE(empty.Names().empty());
}

// The window's case: the flag is set by another thread while the job waits
// in one of its pauses (here one that would last ten minutes).
TEST(Job, StopFromAnotherThreadCutsAPauseShort) {
  TestFolder folder;
  Recorder rec;
  JobOptions options = FixedTime();
  options.startPauseMs = 600000;
  std::thread worker([&] { RunConversion(SmallBook(folder.path), rec.Sink(), options); });
  rec.stop = true;
  worker.join();
  EXPECT_EQ(rec.events, std::vector<std::string>{"done"});
  EXPECT_TRUE(rec.results.stopped);
}

// A reader of the book sees each stage's text once, in order, while the job
// runs; one that ends the job at the paragraphs leaves nothing written, not
// even the log.
TEST(Job, TapsSeeEachStageOnceAndMayEndTheJobBeforeItWrites) {
  for (const bool end : {false, true}) {
    SCOPED_TRACE(end);
    TestFolder folder;
    std::vector<std::string> seen;
    StageTaps taps;
    taps.normalised = [&](std::string text, LineMap) { seen.push_back("normalised:" + text); };
    taps.afterFights = [&](const std::string& text, LineMap) { seen.push_back("marked:" + text); };
    taps.paragraphs = [&](const std::string& text, const NumberLineIndex& lines, const ParagraphTable& table) {
      seen.push_back("formatted:" + text + NumberText(static_cast<std::int64_t>(NumberLineCount(lines))) +
                     NumberText(ParagraphCount(table)));
      return !end;
    };
    ConversionResults r = ConvertBook(SmallBook(folder.path), {}, FixedTime(), taps);
    EXPECT_EQ(seen, (std::vector<std::string>{"normalised:Intro\n1\nRendez-vous au 2.\n2\nFin.\n",
                                              "marked:Intro\n1\nRendez-vous au >2.\n2\nFin.\n",
                                              "formatted:Intro\n1\nRendez-vous au >2.\n2\nFin.\n\n22"}));
    EXPECT_EQ(r.stopped, end);
    EXPECT_EQ(r.ldvWritten, !end);
    const std::vector<std::string> written = {"DF01.LDV", "DF01.cpp", "DF01.log"};
    EXPECT_EQ(folder.Names(), end ? std::vector<std::string>() : written);
  }
}

TEST(Job, InvalidBookCodeIsRefusedBeforeAnythingIsWritten) {
  TestFolder folder;
  for (const char* code : {"", ".", "..", "a/b", "a\\b", "x:y", "*", "q?", "\"", "<", ">", "|", "tab\t", "AB.", "AB ",
                           "CON", "nul", "Aux.x", "COM0", "COM1", "lpt9", "PRN"}) {
    ConversionSettings s = SmallBook(folder.path);
    s.bookCode = code;
    Recorder rec;
    RunConversion(s, rec.Sink(), FixedTime());
    EXPECT_EQ(rec.events, std::vector<std::string>{"done"}) << code;
    EXPECT_TRUE(rec.results.refused) << code;
    EXPECT_FALSE(rec.results.errors.empty());
  }
  EXPECT_TRUE(folder.Names().empty());
  // Names that only look like devices are codes like any other.
  for (const char* code : {"CONS", "COM10", "COMA", "LPT", "NULL1", "A.B", "DF01"}) EXPECT_EQ(BookCodeProblem(code), "") << code;
}

// The source and the book file go together: when one cannot be written, the
// other is not either, so an old pair is never split.
TEST(Job, UnwritableBookFileKeepsTheEarlierSourceToo) {
  TestFolder folder;
  fs::create_directory(folder.path + "DF01.LDV");  // a folder where the book file must go
  ASSERT_TRUE(WriteFileAtomically(folder.path + "DF01.cpp", "the earlier source"));
  ConversionResults r = ConvertBook(SmallBook(folder.path), ConversionSink{}, FixedTime());
  EXPECT_FALSE(r.cppWritten);
  EXPECT_FALSE(r.ldvWritten);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_NE(r.errors[0].find("DF01.LDV"), std::string::npos) << r.errors[0];
  EXPECT_EQ(ReadFile(folder.path + "DF01.cpp"), "the earlier source");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"DF01.LDV", "DF01.cpp", "DF01.log"})) << "no temporary file left";
  std::string log = ReadFile(folder.path + "DF01.log");
  EXPECT_NE(log.find("[!] Could not write \"DF01.LDV\" and \"DF01.cpp\" in " + folder.path + "\r\n"), std::string::npos)
      << log;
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
  ConversionResults r = ConvertBook(s, ConversionSink{}, FixedTime());
  EXPECT_TRUE(r.ldvTooLarge);
  EXPECT_FALSE(r.ldvWritten || r.cppWritten);
  EXPECT_FALSE(FileExists(folder.path + "DF01.LDV"));
  EXPECT_FALSE(FileExists(folder.path + "DF01.cpp"));
  std::string log = ReadFile(folder.path + "DF01.log");
  EXPECT_NE(log.find("[!] Book file too large for 3-byte offsets: " + NumberText(static_cast<std::int64_t>(r.ldvBytes.size())) +
                     " bytes -> not written\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace tw
