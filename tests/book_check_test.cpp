// The book check: each fault reported at the place the author wrote it, and
// nothing reported on books that convert as meant.
#include "conversion/book_check.h"
#include "conversion/book_check_book.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "conversion/conversion_request.h"
#include "tests/english_book.h"
#include "tests/test_folder.h"
#include "text/files.h"
#include "text/text.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

const std::string kSourceDir = TW_SOURCE_DIR;
const std::string kSampleBitmap = kSourceDir + "/samples/TW01/1.bmp";

std::vector<Finding> Check(const std::string& bytes, const std::string& inputPath = "") {
  ConversionSettings s = English(bytes);
  s.inputPath = inputPath;
  return CheckBook(s, &bytes);
}

const Finding* FindCode(const std::vector<Finding>& findings, const std::string& code) {
  auto it = std::find_if(findings.begin(), findings.end(), [&](const Finding& f) { return f.code == code; });
  return it == findings.end() ? nullptr : &*it;
}

std::string Codes(const std::vector<Finding>& findings) {
  std::string all;
  for (const Finding& f : findings) all += FindingText("raw", f);
  return all;
}

struct Case {
  std::string code;
  std::string book;
  std::int64_t line, column;  // where it must be reported; 0, 0: the whole book
  Severity severity;
};

// One small book per fault; each case names the place of the first finding of its code.
TEST(BookCheck, ReportsEachFaultWhereItWasWritten) {
  const Case cases[] = {
      {"search-stopped", "Intro\n1\nturn to 2\n2\nturn to 3\n3\nturn to 6\n6\nx\n7\ny\n", 6, 1, Severity::Error},
      {"paragraph-duplicate", "1\nturn to 2\n2\nturn to 3\n3\nthe end\n2\n", 7, 1, Severity::Warning},
      {"paragraph-out-of-order", "1\nturn to 3\n3\nturn to 2\n2\nend\n", 3, 1, Severity::Error},
      {"paragraph-near-miss", "1\nturn to 2\n2.\nturn to 3\n3\nend\n", 3, 1, Severity::Error},
      {"paragraph-near-miss", "1\nturn to 2\n## 2\nturn to 3\n3\nend\n", 3, 4, Severity::Error},
      {"paragraph-near-miss", "1\nturn to 2\n**2**\nturn to 3\n3\nend\n", 3, 3, Severity::Error},
      {"paragraph-near-miss", "1\nturn to 2\nSection 2\nturn to 3\n3\nend\n", 3, 9, Severity::Error},
      {"paragraph-near-miss", "1\nturn to 2\nParagraphe 2\nturn to 3\n3\nend\n", 3, 12, Severity::Error},
      {"paragraph-near-miss", "1\nturn to 2\n\xC2\xA7" "2\nturn to 3\n3\nend\n", 3, 2, Severity::Error},
      {"paragraph-near-miss", "1\nturn to 2\n_2_ \nturn to 3\n3\nend\n", 3, 2, Severity::Error},
      {"paragraph-near-miss", "1\nturn to 2\n2)\nturn to 3\n3\nend\n", 3, 1, Severity::Error},
      {"paragraph-near-miss", "1\nturn to 2\n02\nturn to 3\n3\nend\n", 3, 2, Severity::Error},
      {"paragraph-glued", "1\nturn to 2\n2\nrendez-vous to 84.3\n4\nturn to 1\n", 4, 19, Severity::Error},
      {"paragraph-glued", "1\nturn to 2\n2\nvous rendant to 4).3\n4\nturn to 1\n", 4, 20, Severity::Error},
      {"paragraph-glued", "1\nturn to 2\n2\nturn to 193\n4\nturn to 1\n", 4, 11, Severity::Error},
      {"stat-line-number", "1\nturn to 2\n2\nGOBLIN SKILL 5 STAMINA:\n3\nturn to 3\n3\nend\n", 5, 1,
       Severity::Warning},
      {"stat-line-number", "1\nturn to 2\n2\nGoblin skill 5 stamina \n3\nturn to 3\n3\nend\n", 5, 1,
       Severity::Warning},
      {"link-out-of-range", "1\nturn to 2 or to 9\n2\nend\n", 2, 17, Severity::Error},
      {"link-to-missing", "1\nturn to 3\n2\nturn to 4\n4\nend\n", 2, 9, Severity::Error},
      {"link-split", "Intro\n1\nyou turn to\n2\nend\n", 3, 10, Severity::Warning},
      {"link-not-detected", "1\nturn to **2**\n2\nend\n", 2, 6, Severity::Warning},
      {"link-not-detected", "1\nturn to paragraph 2\n2\nend\n", 2, 6, Severity::Warning},
      {"link-not-detected", "1\nturn to 2 or GO TO 2\n2\nend\n", 2, 17, Severity::Warning},
      {"link-not-detected", "1\nGo to the door and turn to  **2**\n2\nend\n", 2, 25, Severity::Warning},
      {"no-links", "1\ngo 2\n2\nend\n", 0, 0, Severity::Error},
      {"unreachable", "1\nturn to 3\n2\nturn to 3\n3\nend\n", 3, 1, Severity::Note},
      {"dead-end", "1\nturn to 3\n2\nturn to 3\n3\nend\n", 5, 1, Severity::Note},
      {"fight-missed", "1\nGOBLIN (SKILL: 7, STAMINA: 7)\nturn to 2\n2\nend\n", 2, 9, Severity::Warning},
      {"fight-missed", "1\nGOBLIN STRENGTH: 7 STAMINA: 7\nturn to 2\n2\nend\n", 2, 8, Severity::Warning},
      {"fight-missed", "1\n| SKILL | STAMINA |\n| Rat | 5 | 4 |\nturn to 2\n2\nend\n", 2, 1, Severity::Warning},
      {"fight-missed", "1\nTROLL SKILL 9\nSTAMINA 8\nturn to 2\n2\nend\n", 2, 7, Severity::Warning},
      {"fight-missed", "1\nSKILL STAMINA\nORC 6 6\nORC | 5 | 4\n\nturn to 2\n2\nend\n", 4, 5, Severity::Warning},
      {"fight-missed", "1\nSKILL STAMINA \nELF 5 5\n\nturn to 2\n2\nend\n", 2, 1, Severity::Warning},
      {"fight-missed", "1\n  skill stamina\nELF 5 5\n\nturn to 2\n2\nend\n", 2, 3, Severity::Warning},
      {"fight-missed", "SKILL STAMINA\nELF 5 5\n1\nturn to 2\n2\nend\n", 1, 1, Severity::Warning},
      {"luck-missed", "1\nTest-your Luck, then turn to 2\n2\nend\n", 2, 1, Severity::Warning},
      {"luck-missed", "1\nNow Testyour Luck and turn to 2\n2\nend\n", 2, 5, Severity::Warning},
      {"char-lost", "1\nturn to 2\xE2\x80\x89now\n2\nend\n", 2, 10, Severity::Warning},
      {"line-break-cr", "1\nturn to 2\r\n\xC3\xA9t\xC3\xA9\rend\r\n2\nend\n", 3, 4, Severity::Warning},
      {"not-utf8", "1\nturn to 2 caf\xE9\n2\nend\n", 2, 14, Severity::Error},
      {"not-utf8", "1\nturn to 2 caf\xC3\xA9\n\nor \xE9\n2\nend\n", 4, 4, Severity::Error},
      {"not-text", "%PDF-1.4\n1\nturn to 2\n", 0, 0, Severity::Error},
      {"not-text", "PK\x03\x04 word/document.xml", 0, 0, Severity::Error},
      {"not-text", "{\\rtf1\\ansi 1\\par}", 0, 0, Severity::Error},
      {"not-text", std::string("1\n\0t\0o\0", 7), 0, 0, Severity::Error},
  };
  for (const Case& c : cases) {
    std::vector<Finding> findings = Check(c.book);
    const Finding* f = FindCode(findings, c.code);
    ASSERT_NE(f, nullptr) << c.code << " in\n" << c.book << "\nfound:\n" << Codes(findings);
    EXPECT_EQ(f->line, c.line) << c.code << "\n" << Codes(findings);
    EXPECT_EQ(f->column, c.column) << c.code << "\n" << Codes(findings);
    EXPECT_EQ(f->severity, c.severity) << c.code;
    EXPECT_FALSE(f->message.empty());
  }
}

TEST(BookCheck, GluedNumberStopsTheSearchAndBothAreReported) {
  // Paragraph 9 is glued to a link and 10 is written "10.", so the search
  // stops at 8 of 12.
  std::string book = "Intro\n";
  for (int n = 1; n <= 12; ++n) {
    if (n == 9) continue;
    book += (n == 10 ? "10." : std::to_string(n)) + "\n";
    book += n == 8 ? "rendez-vous to 84.9\n" : "turn to " + std::to_string(n % 12 + 1) + "\n";
  }
  std::vector<Finding> findings = Check(book);
  ASSERT_FALSE(findings.empty());
  const Finding& first = findings.front();
  EXPECT_EQ(first.code, "search-stopped") << Codes(findings);
  EXPECT_EQ(first.line, 16);  // the line of paragraph 8
  EXPECT_NE(first.message.find("ended at 8"), std::string::npos) << first.message;
  EXPECT_NE(first.message.find("9 or 10"), std::string::npos) << first.message;
  EXPECT_NE(first.message.find("2 numbered lines"), std::string::npos) << first.message;
  const Finding* glued = FindCode(findings, "paragraph-glued");
  ASSERT_NE(glued, nullptr) << Codes(findings);
  EXPECT_EQ(glued->line, 17);
  EXPECT_EQ(glued->column, 19);
  const Finding* nearMiss = FindCode(findings, "paragraph-near-miss");
  ASSERT_NE(nearMiss, nullptr) << Codes(findings);
  EXPECT_EQ(nearMiss->line, 18);
  // A near miss is that alone: "§2" is no number glued to a line.
  const std::vector<Finding> section = Check("1\nturn to 2\n\xC2\xA7" "2\nturn to 3\n3\nend\n");
  EXPECT_NE(FindCode(section, "paragraph-near-miss"), nullptr) << Codes(section);
  EXPECT_EQ(FindCode(section, "paragraph-glued"), nullptr) << Codes(section);
}

// Each case: the luck phrase, the book's second line, and where the one
// luck-missed finding points with what it quotes ("" when there is none).
TEST(BookCheck, LuckPhraseWrittenLooselyIsCountedAgainstTheExactOnes) {
  const struct {
    std::string phrase, line, expected;
  } cases[] = {
      {"Test your Luck", "Test your Luck, test your luck and Test-your-Luck", "2:1 \"Test your Luck\""},
      {"Test your Luck", "Test your Luck and then test your luck", ""},
      {"Test your Luck", "xx tes t-your luck, Test your Luck, testyourluck", "2:4 \"tes t-your luck\""},
      {"Test your Luck", "TEST,YOUR,LUCK", "2:1 \"TEST,YOUR,LUCK\""},
      {"Test your Luck", "Test your", ""},
      {"Test your Luck", "Test-your\nLuck test\nyour-Luck", ""},  // never across lines
      {"a-a", "a-a-a", ""},                                         // matches do not overlap
      {"a-a", "aaa", "2:1 \"aa\""},
      {"a-a", "aaaa a-a-a aa aaa", "2:1 \"aa\""},
      {"ab ab", "abab abab ababab ab-ab-ab", "2:1 \"abab\""},
      {"aab", "a a a b", "2:3 \"a a b\""},  // a false start that overlaps the match
      {"aab", "a a a a", ""},
  };
  for (const auto& c : cases) {
    const std::string book = "1\n" + c.line + "\nturn to 2\n2\nend\n";
    ConversionSettings s = English(book);
    s.luckPhrase = c.phrase;
    std::string found;
    for (const Finding& f : CheckBook(s, &book)) {
      if (f.code != "luck-missed") continue;
      found += NumberText(f.line) + ":" + NumberText(f.column) + " " + f.message.substr(0, f.message.find(" is not"));
    }
    EXPECT_EQ(found, c.expected) << c.phrase << " in " << c.line;
  }
}

TEST(BookCheck, PositionsAreThoseOfTheRawFile) {
  // Empty and blank lines that normalisation drops, CR LF line ends, a
  // ligature that folding makes two letters and a quotation mark that the
  // replacement table changes, all before the fault on the same line.
  const std::string book = "\r\n\r\n   \r\nIntro\r\n\r\n1\r\nC\xC5\x93ur \xC2\xAB well \xC2\xBB, turn to 9\r\n2\r\nend\r\n";
  std::vector<Finding> findings = Check(book);
  const Finding* f = FindCode(findings, "link-out-of-range");
  ASSERT_NE(f, nullptr) << Codes(findings);
  EXPECT_EQ(f->line, 7);
  EXPECT_EQ(f->column, 24);  // characters, not bytes

  // Short lines that normalisation changes, written again and again between
  // dropped ones.
  const std::string recurring = "1\na  b\n\n\na  b\n   \na  b\n\nturn to 2 or to 9\n2\nend\n";
  findings = Check(recurring);
  f = FindCode(findings, "link-out-of-range");
  ASSERT_NE(f, nullptr) << Codes(findings);
  EXPECT_EQ(f->line, 9);
  EXPECT_EQ(f->column, 17);

  // A long run of dropped lines.
  const std::string gap = "1\nturn to 2\n" + std::string(100, '\n') + "   \n\t\n2\nturn to 9\n";
  findings = Check(gap);
  f = FindCode(findings, "link-out-of-range");
  ASSERT_NE(f, nullptr) << Codes(findings);
  EXPECT_EQ(f->line, 106);
  EXPECT_EQ(f->column, 9);
}

// CRs are read 64 bytes at a time: a CR LF across two blocks is a line
// break, a CR alone at a block's end or the file's end is not.
TEST(BookCheck, LoneCrsAreCountedAcrossBlocks) {
  const std::string book = std::string(63, 'a') + "\r\n" + std::string(62, 'b') + "\r" + "c\r\n1\nend\r";
  const std::vector<Finding> findings = Check(book);
  const Finding* f = FindCode(findings, "line-break-cr");
  ASSERT_NE(f, nullptr) << Codes(findings);
  EXPECT_EQ(f->message.substr(0, 10), "2 CRs stan");
  EXPECT_EQ(f->line, 2);
  EXPECT_EQ(f->column, 63);
  EXPECT_EQ(FindCode(Check("1\r\nend\r\n"), "line-break-cr"), nullptr);
}

// Messages and hints speak of the book at hand.
TEST(BookCheck, MessagesNameWhatTheBookHas) {
  // The hint of a score taken as a paragraph names the word it belongs to.
  std::vector<Finding> findings = Check("1\nturn to 2\n2\nORC SKILL\n3\nturn to 3\n3\nend\n");
  const Finding* f = FindCode(findings, "stat-line-number");
  ASSERT_NE(f, nullptr) << Codes(findings);
  EXPECT_EQ(f->hint, "put the score on the line of its word, as in \"SKILL: 3\"");

  // A book in which no paragraph was found has no range to name.
  findings = Check("Intro: turn to 3.\n");
  f = FindCode(findings, "link-out-of-range");
  ASSERT_NE(f, nullptr) << Codes(findings);
  EXPECT_EQ(f->message, "link to 3, but the book has no numbered paragraph");
}

TEST(BookCheck, PositionsInALargeBookOfChangedAndDroppedLines) {
  // Every line changed by normalisation, each followed by a line that is
  // dropped; faults in the middle and at the end.
  std::string book = "1\n";
  for (int k = 0; k < 10000; ++k) {
    book += "The  corridor  goes  on  and  on  into  the  dark  here " + std::to_string(k) + "\n\n";
    if (k == 7000) book += "turn to 8\n";
  }
  book += "turn to 2 or to 9\n2\nend\n";
  std::string places;
  for (const Finding& f : Check(book)) {
    if (f.code == "link-out-of-range") places += NumberText(f.line) + ":" + NumberText(f.column) + " ";
  }
  EXPECT_EQ(places, "14004:9 20003:17 ");
}

// With a limit, each code lists its first findings by place, however its
// family meets them, and counts all of them.  Repeated number lines are met
// number by number, each number's from the start of the book again, and a
// paragraph's own line may come after many that repeat its number.
TEST(BookCheck, ALimitListsTheFirstFindingsOfEachCodeByPlace) {
  std::string book = "Intro\r\n1\r\nturn to 2\r\n";
  for (int k = 0; k < 30; ++k) book += "3\r\n";
  book += "2\r\nturn to 3\r\n3\r\nturn to 9\r\n\r\n";
  for (int k = 0; k < 90; ++k) {
    book += std::to_string(1 + k * 7 % 6) + (k % 4 == 0 ? "\r\n\r\n" : "\r\n");
    if (k % 10 == 3) book += "go to 8\r\n";
  }
  ConversionSettings s = English(book);
  const CheckReport all = CheckBook(s, &book, RawEncoding::Utf8, FindingLimits{0, true});
  for (std::int64_t limit : {1, 2, 3, 7}) {
    const CheckReport limited = CheckBook(s, &book, RawEncoding::Utf8, FindingLimits{limit, true});
    EXPECT_EQ(limited.Count(), all.Count()) << limit;
    std::map<std::string, std::int64_t> listed;  // by code
    std::string expected;
    for (const Finding& f : all.findings) {
      if (listed[f.code]++ < limit) expected += FindingText("raw", f);
    }
    EXPECT_EQ(Codes(limited.findings), expected) << limit;
  }
  EXPECT_GT(std::count_if(all.findings.begin(), all.findings.end(),
                          [](const Finding& f) { return f.code == "paragraph-duplicate"; }),
            30);
}

// The link faults of every line that holds a delimiter, two delimiters on
// one line among them, the last line without its LF, and lines between that
// hold none.
TEST(BookCheck, LinkFaultsOnEveryLineThatHoldsADelimiter) {
  const std::string book =
      "1\ngo to **2** or turn to **2**\nnothing here\nyou turn to\n2\nnow go to\n2x\n\nturn to 2\ngo to paragraph 2";
  ConversionSettings s = English(book);
  s.delimiters = "turn to,go to";
  std::string places;
  for (const Finding& f : CheckBook(s, &book)) {
    if (f.code.rfind("link-", 0) == 0) places += f.code + " " + NumberText(f.line) + ":" + NumberText(f.column) + "\n";
  }
  EXPECT_EQ(places,
            "link-not-detected 2:1\nlink-not-detected 2:16\nlink-split 4:5\nlink-split 6:5\nlink-not-detected 10:1\n");
}

TEST(BookCheck, TooManyParagraphsForTheBookFile) {
  std::string book;
  for (int n = 1; n <= kMaxParagraphs + 2; ++n) book += std::to_string(n) + "\nturn to " + std::to_string(n + 1) + "\n";
  std::vector<Finding> findings = Check(book);
  const Finding* f = FindCode(findings, "too-many-paragraphs");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->line, 2 * (kMaxParagraphs + 1) - 1);
}

TEST(BookCheck, CharactersLostAreCountedOncePerCharacter) {
  std::vector<Finding> findings = Check("1\nturn\xE2\x80\x89to 2\xE2\x80\x89\xE2\x86\x92\n2\n\xE2\x80\x89" "end\n");
  std::vector<const Finding*> lost;
  for (const Finding& f : findings) {
    if (f.code == "char-lost") lost.push_back(&f);
  }
  ASSERT_EQ(lost.size(), 2u) << Codes(findings);
  EXPECT_NE(lost[0]->message.find("U+2009"), std::string::npos);
  EXPECT_NE(lost[0]->message.find("3 times"), std::string::npos) << lost[0]->message;
  EXPECT_EQ(lost[0]->column, 5);
  EXPECT_NE(lost[1]->message.find("U+2192"), std::string::npos);
  EXPECT_EQ(lost[1]->line, 2);
  EXPECT_EQ(lost[1]->column, 11);  // characters, not bytes
}

TEST(BookCheck, NotUtf8HintsAtWindows1252OnlyWhenTheBytesReadSo) {
  std::vector<Finding> findings = Check("1\nturn to 2, caf\xE9\n2\nend\n");
  const Finding* f = FindCode(findings, "not-utf8");
  ASSERT_NE(f, nullptr);
  EXPECT_NE(f->hint.find("--encoding windows-1252"), std::string::npos) << f->hint;
  // Read as asked, the same bytes are fine.
  const std::string bytes = "1\nturn to 2, caf\xE9\n2\nend\n";
  ConversionSettings s = English("");
  s.rawText = DecodeRawText(bytes, RawEncoding::Windows1252);
  EXPECT_EQ(FindCode(CheckBook(s, &bytes, RawEncoding::Windows1252), "not-utf8"), nullptr);
}

// The report says which reading would suit the file, so that a window can
// offer it: Windows-1252 for such bytes read as UTF-8, UTF-8 for a UTF-8
// file read as Windows-1252, which an error also names.
TEST(BookCheck, TheReportSaysWhichReadingSuitsTheFile) {
  const std::string windows1252 = "1\nturn to 2, caf\xE9\n2\nend\n";
  const std::string utf8 = "1\nturn to 2, caf\xC3\xA9\n2\nend\n";
  const std::string ascii = "1\nturn to 2\n2\nend\n";
  const struct {
    const std::string* bytes;
    RawEncoding readAs;
    bool windows1252, utf8;
  } cases[] = {
      {&windows1252, RawEncoding::Utf8, true, false},  {&windows1252, RawEncoding::Windows1252, false, false},
      {&utf8, RawEncoding::Utf8, false, false},        {&utf8, RawEncoding::Windows1252, false, true},
      {&ascii, RawEncoding::Windows1252, false, false},
  };
  for (const auto& c : cases) {
    ConversionSettings s = English("");
    s.rawText = DecodeRawText(*c.bytes, c.readAs);
    const CheckReport report = CheckBook(s, c.bytes, c.readAs, FindingLimits{});
    EXPECT_EQ(report.readsAsWindows1252, c.windows1252) << *c.bytes;
    EXPECT_EQ(report.readsAsUtf8, c.utf8) << *c.bytes;
    const bool named = std::any_of(report.findings.begin(), report.findings.end(), [](const Finding& f) {
      return f.code == "utf8-read-as-windows1252" && f.severity == Severity::Error;
    });
    EXPECT_EQ(named, c.utf8) << *c.bytes;
  }
}

// Each front end names its own ways to change what a hint asks for; the
// request hands its terms to the check.
TEST(BookCheck, HintsNameTheFrontEndsOwnSettings) {
  const std::string notUtf8 = "1\nturn to 2, caf\xE9\n2\nend\n";
  const std::string noLinks = "1\ngo 2\n2\nend\n";
  const struct {
    HintTerms terms;
    std::string encodingHint, linksHintEnd;
  } cases[] = {
      {HintTerms{}, "the file reads as Windows-1252 text: use --encoding windows-1252",
       "choose its language (--language) or give the words that come before paragraph numbers (--delimiters)"},
      {WindowHintTerms(), "the file reads as Windows-1252 text: read it as Windows-1252 when the window offers to",
       "choose its language (the \"Target language\" list) or give the words that come before paragraph numbers "
       "(the \"Paragraph delimiter(s)\" box)"},
  };
  for (const auto& c : cases) {
    for (const auto& [text, code, hint] : {std::tuple{notUtf8, "not-utf8", c.encodingHint},
                                           std::tuple{noLinks, "no-links", c.linksHintEnd}}) {
      ConversionRequest request;
      request.rawPath = "book.txt";
      request.rawText = DecodeRawText(text);
      request.languageFile = English("").languageFile;
      request.hintTerms = c.terms;
      const ConversionSettings s = PrepareConversion(request).settings;
      const std::vector<Finding> findings = CheckBook(s, &text, RawEncoding::Utf8);
      const Finding* f = FindCode(findings, code);
      ASSERT_NE(f, nullptr) << code << Codes(findings);
      EXPECT_TRUE(f->hint.ends_with(hint)) << f->hint;
    }
  }
}

TEST(BookCheck, PicturesAsTheConversionReadsThem) {
  TestFolder folder;
  const std::string book = "1\nturn to 2\n2\nturn to 1\n";
  fs::create_directory(folder.path + "BK01");
  fs::copy_file(kSampleBitmap, folder.path + "BK01/1.bmp");
  fs::copy_file(kSampleBitmap, folder.path + "BK01/01.bmp");
  ASSERT_TRUE(WriteFileAtomically(folder.path + "BK01/2.bmp", "not a picture"));
  fs::copy_file(kSampleBitmap, folder.path + "BK01/7.bmp");
  std::vector<Finding> findings = Check(book, folder.path + "raw.txt");

  const Finding* duplicate = FindCode(findings, "picture-duplicate");
  ASSERT_NE(duplicate, nullptr) << Codes(findings);
  EXPECT_EQ(duplicate->line, 1);
  int refused = 0;
  for (const Finding& f : findings) {
    if (f.code != "picture-refused") continue;
    ++refused;
    if (f.message.find("2.bmp") != std::string::npos) {
      EXPECT_EQ(f.line, 3);
      EXPECT_NE(f.message.find("Not a Windows Bitmap"), std::string::npos) << f.message;
    } else {
      EXPECT_NE(f.message.find("7.bmp"), std::string::npos) << f.message;
      EXPECT_EQ(f.line, 0);
    }
  }
  EXPECT_EQ(refused, 2) << Codes(findings);

  // A folder whose name differs only in letter case is not read (where
  // names differ by case at all).
  if (kNamesIgnoreCase) return;
  fs::rename(folder.path + "BK01", folder.path + "bk01");
  findings = Check(book, folder.path + "raw.txt");
  const Finding* folderCase = FindCode(findings, "picture-folder-case");
  ASSERT_NE(folderCase, nullptr) << Codes(findings);
  EXPECT_NE(folderCase->message.find("\"bk01\""), std::string::npos);
  EXPECT_EQ(FindCode(findings, "picture-refused"), nullptr);
}

// Detection words, book lines and file names reach the messages with their
// control characters escaped, so that every finding stays one line.
TEST(BookCheck, UserTextInAFindingKeepsItOnOneLine) {
#ifdef _WIN32
  const bool anyFileName = false;  // no line break in a file name there
#else
  const bool anyFileName = true;
#endif
  TestFolder folder;
  fs::create_directory(folder.path + "BK01");
  if (anyFileName) {
    ASSERT_TRUE(WriteFileAtomically(folder.path + "BK01/a\nb\xFF.bmp", "not a picture"));
  }
  const struct {
    std::string code, book;
    std::string ConversionSettings::*word;  // set to `value` when not null
    std::string value;
    std::string message, hint;  // parts they must hold
  } cases[] = {
      {"no-links", "1\ngo 2\n2\nend\n", &ConversionSettings::delimiters, "to\nzap", "\"to\\nzap\"", "\"EN\""},
      {"no-links", "1\ngo 2\n2\nend\n", &ConversionSettings::languageFile, "/x/talewright_E\nN\xFF.ini", "\"to\"",
       "\"E\\nN\\xFF\""},
      {"fight-missed", "1\nOGRE STRENGTH: 7 STAMINA: 7\nturn to 2\n2\nend\n", &ConversionSettings::skillWord,
       "SK\tILL", "\"SK\\tILL\"", "\"GOBLIN SK\\tILL 5 STAMINA 4\""},
      {"luck-missed", "1\nTest-your Luck, turn to 2\n2\nend\n", &ConversionSettings::luckPhrase, "Test\tyour Luck",
       "\"Test\\tyour Luck\"", "\"Test\\tyour Luck\""},
      {"paragraph-glued", "1\nturn to 2\n2\nrendez-vous\x01 to 84.3\n4\nturn to 1\n", nullptr, "",
       "\"rendez-vous\\x01 to 84.3\"", ""},
      {"picture-refused", "1\nturn to 2\n2\nturn to 1\n", nullptr, "", "\"BK01/a\\nb\\xFF.bmp\"", ""},
  };
  for (const auto& c : cases) {
    if (c.code == "picture-refused" && !anyFileName) continue;
    ConversionSettings s = English(c.book);
    s.inputPath = folder.path + "raw.txt";
    if (c.word != nullptr) s.*c.word = c.value;
    const std::vector<Finding> findings = CheckBook(s, &c.book);
    const Finding* f = FindCode(findings, c.code);
    ASSERT_NE(f, nullptr) << c.code << "\n" << Codes(findings);
    EXPECT_NE(f->message.find(c.message), std::string::npos) << f->message;
    EXPECT_NE(f->hint.find(c.hint), std::string::npos) << f->hint;
    for (const Finding& any : findings) {
      EXPECT_EQ(CountByte(FindingText("raw", any), '\n'), any.hint.empty() ? 1u : 2u) << FindingText("raw", any);
    }
  }
}

struct CleanBook {
  std::string raw;
  bool english;
  bool accents = true, ligatures = true, tabs = true;
  int emptyLines = 0;
};

// The sample and the golden books convert as meant: no error and no warning.
// Two faults are there on purpose and are reported: the golden English
// book's picture folder holds refused pictures (only its text is checked
// here), and the book that keeps accents writes one "é" as "e" and a
// combining accent, which becomes "?".
TEST(BookCheck, FindsNothingInBooksThatConvertAsMeant) {
  const CleanBook books[] = {
      {"/samples/sample_book.txt", true},
      {"/tests/golden/english/raw.txt", true},
      {"/tests/golden/french/raw.txt", false},
      {"/tests/golden/keep_accents/raw.txt", false, false, false, false, 2},
      {"/tests/golden/empty/raw.txt", false},
      {"/tests/golden/no_paragraphs/raw.txt", true},
  };
  for (const CleanBook& b : books) {
    const std::string bytes = ReadFile(kSourceDir + b.raw);
    ConversionSettings s;
    if (b.english) {
      s = English(bytes);
    } else {
      s.rawText = DecodeRawText(bytes);
      s.languageFile = kSourceDir + "/resources/talewright_FR.ini";
    }
    s.removeAccents = b.accents;
    s.decomposeLigatures = b.ligatures;
    s.tabsToSpaces = b.tabs;
    s.maxEmptyLines = b.emptyLines;
    std::vector<Finding> findings = WithoutNotes(CheckBook(s, &bytes));
    if (!b.accents && !findings.empty() && findings[0].message.find("U+0301") != std::string::npos) {
      EXPECT_EQ(findings[0].code, "char-lost");
      EXPECT_NE(findings[0].hint.find("one character"), std::string::npos) << findings[0].hint;
      findings.erase(findings.begin());
    }
    EXPECT_TRUE(findings.empty()) << b.raw << "\n" << Codes(findings);
  }
}

TEST(BookCheck, TextFormSortedByPlaceWithHints) {
  std::vector<Finding> findings = {
      {5, 2, Severity::Warning, "b", "second", ""},
      {0, 0, Severity::Error, "a", "book-wide", "do this"},
      {5, 1, Severity::Note, "c", "first on line 5", ""},
  };
  SortFindings(findings);
  std::string text;
  for (const Finding& f : findings) text += FindingText("book.txt", f);
  EXPECT_EQ(text,
            "book.txt: error: book-wide [a]\n    hint: do this\n"
            "book.txt:5:1: note: first on line 5 [c]\n"
            "book.txt:5:2: warning: second [b]\n");
  EXPECT_TRUE(HasFindings(findings, false));
  EXPECT_FALSE(HasFindings(WithoutNotes({findings[1]}), true));
}

TEST(BookCheck, SortKeepsTheOrderOfFindingsAtOnePlace) {
  using Place = std::tuple<int, int, std::string>;  // line, column, message
  const struct {
    std::vector<Place> findings;
    std::string order;
  } cases[] = {
      // Ties at several places, four runs in order, a finding that stays.
      {{{3, 1, "a"}, {1, 2, "b"}, {3, 1, "c"}, {0, 0, "d"}, {1, 2, "e"}, {2, 5, "f"}, {1, 1, "g"}, {3, 1, "h"}},
       "dgbefach"},
      // Three runs: one is left over after the first merges.
      {{{2, 1, "a"}, {1, 1, "b"}, {3, 1, "c"}, {0, 0, "d"}, {5, 5, "e"}}, "dbace"},
      {{{1, 1, "a"}, {1, 1, "b"}, {2, 1, "c"}}, "abc"},
  };
  for (const auto& c : cases) {
    std::vector<Finding> findings;
    for (const auto& [line, column, message] : c.findings) {
      findings.push_back({line, column, Severity::Error, "code", message, "hint " + message});
    }
    SortFindings(findings);
    std::string order;
    for (const Finding& f : findings) {
      order += f.message;
      EXPECT_EQ(f.hint, "hint " + f.message);
    }
    EXPECT_EQ(order, c.order);
  }
}

// A pair whose search text holds a line break joins two raw lines, and one
// whose replacement holds one breaks a raw line in several: what stands on
// a raw line is still found there, and so is all that follows.
TEST(BookCheck, FindingsStayOnTheirLineWherePairsJoinOrBreakLines) {
  ConversionSettings s;
  s.skillWord = "SKILL";
  s.staminaWord = "STAMINA";
  s.delimiters = "to";
  const struct {
    ReplacementTable pairs;
    std::string text;
    std::int64_t line, column;
  } cases[] = {
      {{{"\\\n", ""}}, "1\nGo on, turn to 2 or \\\nturn to 9.\n2\nEnd, turn to 1.\n", 3, 9},
      {{{"|", "\n"}}, "1\nA|B|C|D|E\nturn to 2.\n2\nEnd, turn to 9.\n", 5, 14},
  };
  for (const auto& c : cases) {
    s.replacements = c.pairs;
    s.rawText = c.text;
    const std::vector<Finding> findings = CheckBook(s);
    ASSERT_EQ(findings.size(), 1u) << Codes(findings);
    EXPECT_EQ(findings[0].code, "link-out-of-range");
    EXPECT_EQ(findings[0].line, c.line) << c.text;
    EXPECT_EQ(findings[0].column, c.column) << c.text;
  }
}

TEST(BookCheck, ARawNameWithALineBreakStaysOnTheFindingsLine) {
  const Finding f{2, 3, Severity::Error, "link-to-missing", "link to paragraph 9", ""};
  EXPECT_EQ(FindingText("a\nb.txt", f), "a\\nb.txt:2:3: error: link to paragraph 9 [link-to-missing]\n");
  EXPECT_EQ(UnlistedText("a\nb.txt", {"link-to-missing", Severity::Error, 2}),
            "a\\nb.txt: note: 2 more findings [link-to-missing] were found and are not listed\n");
}

// The raw lines read from every 64th line's start are the lines of the full index.
TEST(BookCheck, SparseLinesAreTheLinesOfTheFullIndex) {
  std::string many;
  for (int i = 0; i < 300; ++i) many += std::string(static_cast<std::size_t>(i % 5), 'a') + (i % 7 == 0 ? "\r\n" : "\n");
  for (const std::string& text : {std::string(), std::string("x"), std::string("x\n"), std::string("\n\n"), many,
                                  many + "tail"}) {
    const LineIndex full = IndexLines(text);
    const SparseLineIndex sparse = IndexLinesSparsely(text);
    ASSERT_EQ(sparse.size(), full.size()) << text.size();
    for (std::size_t i = 0; i <= full.size(); ++i) EXPECT_EQ(sparse[i], full[i]) << i;
  }
}

TEST(BookCheck, CheckFileIsWrittenOrRemoved) {
  TestFolder folder;
  const std::string path = folder.path + "BK01.check.txt";
  CheckReport report;
  report.findings = {{3, 4, Severity::Error, "link-to-missing", "link to paragraph 9", ""}};
  report.unlisted = {{"link-to-missing", Severity::Error, 2}};
  ASSERT_TRUE(SaveCheckFile(path, "raw.txt", report));
  EXPECT_EQ(ReadFile(path),
            "raw.txt:3:4: error: link to paragraph 9 [link-to-missing]\n"
            "raw.txt: note: 2 more findings [link-to-missing] were found and are not listed\n");
  ASSERT_TRUE(SaveCheckFile(path, "raw.txt", {}));
  EXPECT_FALSE(FileExists(path));
  EXPECT_TRUE(SaveCheckFile(path, "raw.txt", {}));  // nothing to remove is no failure
}

}  // namespace
}  // namespace tw
