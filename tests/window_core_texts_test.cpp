/*
 * Checks the wording shown to the user: tooltip layout, message boxes and the summary after a job.
 * The box functions return separate lines, and JoinBoxLines makes one text of them. SummaryBoxFor
 * chooses its lines from a BookJobResults: refusals stand alone, otherwise a headline comes first
 * and failures last. The results are filled by hand, so no book has to be converted.
 */
#include <gtest/gtest.h>

#include "conversion/book_job.h"
#include "text/files.h"
#include "window_core/summary_box.h"
#include "window_core/tooltip_text.h"
#include "window_core/window_texts.h"

namespace tw {
namespace {

TEST(TooltipText, BarsBreakLinesAndAWideLineWraps) {
  // Ten pixels for each character makes the limit easy to reckon: 30 characters are 300 pixels and
  // fit, 31 wrap. One wide line is enough to set wraps for the whole tooltip.
  auto byChars = [](std::string_view line) { return static_cast<int>(line.size()) * 10; };
  TooltipLayout one = LayOutTooltip("Next \">\" Turn to", byChars);
  EXPECT_EQ(one.lines, (std::vector<std::string>{"Next \">\" Turn to"}));
  EXPECT_FALSE(one.wraps);
  // Empty lines are kept, so the two bars at the end add two of them.
  TooltipLayout two = LayOutTooltip("first|second||", byChars);
  EXPECT_EQ(two.lines, (std::vector<std::string>{"first", "second", "", ""}));
  EXPECT_FALSE(two.wraps);
  EXPECT_TRUE(LayOutTooltip(std::string(31, 'x'), byChars).wraps);   // 310 pixels
  EXPECT_FALSE(LayOutTooltip(std::string(30, 'x'), byChars).wraps);  // exactly 300
  EXPECT_TRUE(LayOutTooltip("short|" + std::string(40, 'x'), byChars).wraps);
}

TEST(WindowTexts, BoxesJoinTheirLinesWithOneCr) {
  // An empty line in the list appears as two CRs in a row in the joined text.
  EXPECT_EQ(JoinBoxLines(MissingLanguageFilesBox("talewright", "https://example.org/")),
            "Fatal error - Talewright misses\rits language files :\rtalewright_*.ini\r\r"
            "Please reinstall program from\rhttps://example.org/");
  EXPECT_EQ(JoinBoxLines({}), "");
  EXPECT_EQ(JoinBoxLines(NewLanguageProblemBox("Illegal language code.", "Please use two (2) letters.")),
            "Illegal language code.\r\rPlease use two (2) letters.");
  EXPECT_EQ(NavigationTooltip(ControlId::ImagePrev), "Previous [IMAGE]");
  EXPECT_EQ(NavigationTooltip(ControlId::Create), "");
}

TEST(WindowTexts, LeftOutPairsNameTenAndCountTheRest) {
  std::vector<LeftOutPairText> pairs;
  for (std::size_t n = 1; n <= 12; ++n) pairs.push_back({n, "a", "b", "why"});
  const BoxLines lines = LeftOutPairsBox("/tmp/t.rpl", pairs);
  // Twelve pairs give three opening lines, ten pairs, the count of the rest and two closing lines,
  // 16 in all. With exactly ten pairs the count line is left out, which makes 15.
  ASSERT_EQ(lines.size(), 3u + 10u + 1u + 2u);
  EXPECT_EQ(lines[1], "/tmp/t.rpl");
  EXPECT_EQ(lines[3], "Pair 1 (a to b): why");
  EXPECT_EQ(lines[13], "and 2 more.");
  pairs.resize(10);
  EXPECT_EQ(LeftOutPairsBox("p", pairs).size(), 3u + 10u + 2u);
}

// A conversion whose files were all written; the summary tests start from it and change only what
// they are about.
ConversionResults Written() {
  ConversionResults r;
  r.ldvWritten = r.cppWritten = r.logWritten = true;
  r.npar = 3;
  r.outputFolder = "/books/";
  return r;
}

TEST(SummaryBox, ARefusedJobShowsItsReasons) {
  BookJobResults results;
  results.refusals = {"The book code is empty."};
  SummaryBox box = SummaryBoxFor(results, "DF01");
  EXPECT_EQ(box.lines, results.refusals);
  EXPECT_TRUE(box.warning);
}

TEST(SummaryBox, AClearBookInforms) {
  BookJobResults results;
  results.conversion = Written();
  // The book code is also put in capitals, accented letters included, so the byte E9 ends as the
  // capital letter C3 89.
  SummaryBox box = SummaryBoxFor(results, "df\xE9");
  ASSERT_FALSE(box.lines.empty());
  EXPECT_EQ(box.lines[0], "Gamebook \"DF\xC3\x89.LDV\" has been created !");  // Windows-1252 in, UTF-8 out
  EXPECT_EQ(box.lines[1], "- 3 paragraphs");
  EXPECT_FALSE(box.warning);
}

TEST(SummaryBox, TheFirstErrorFollowsTheHeadlineAndTheFindingsAndFailuresEndIt) {
  BookJobResults results;
  results.conversion = Written();
  // The first number is the line that the box names, and the message gets a line of its own below
  // it.
  results.check.findings.push_back({7, 1, Severity::Error, "link-to-missing", "Paragraph 9 does not exist.", ""});
  results.checkPath = std::string("/books") + kPathSeparator + "DF01.check.txt";
  results.notWritten = {"Could not write the map."};
  SummaryBox box = SummaryBoxFor(results, "DF01");
  ASSERT_GE(box.lines.size(), 6u);
  EXPECT_EQ(box.lines[1], "[!] The book check found an error on line 7:");
  EXPECT_EQ(box.lines[2], "Paragraph 9 does not exist.");
  EXPECT_EQ(box.lines[3], "");
  EXPECT_EQ(box.lines[4], "- 3 paragraphs");
  // The findings file is named without its folder, and its line comes just before the failures,
  // which end the box.
  EXPECT_NE(box.lines[box.lines.size() - 2].find("\"DF01.check.txt\""), std::string::npos);
  EXPECT_EQ(box.lines.back(), "Could not write the map.");
  EXPECT_TRUE(box.warning);
}

TEST(SummaryBox, ABookNotWrittenWarnsAndNeverClaimsIt) {
  BookJobResults results;
  results.conversion = Written();
  // The other files still count as written, yet the missing book alone must change the headline
  // and set the warning.
  results.conversion.ldvWritten = false;
  SummaryBox box = SummaryBoxFor(results, "DF01");
  EXPECT_TRUE(box.warning);
  ASSERT_FALSE(box.lines.empty());
  EXPECT_EQ(box.lines[0].rfind("[!] Could not write", 0), 0u);
}

}  // namespace
}  // namespace tw
