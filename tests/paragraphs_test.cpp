#include "conversion/paragraphs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "text/text.h"

namespace tw {
namespace {

// An introduction and paragraphs 1..last but the absent ones, as stage 6
// leaves them (the text ends with two LFs).
std::string Book(int last, const std::set<int>& absent = {}) {
  std::string text = "Introduction\n";
  for (int n = 1; n <= last; ++n) {
    if (absent.count(n)) continue;
    text += NumberText(n) + "\nText of " + NumberText(n) + ", au >" + NumberText(n + 1) + "\n";
  }
  return text + "\n";
}

// 1-based position of the LF before paragraph n's number line.
std::int64_t LfBefore(const std::string& text, int n) {
  return static_cast<std::int64_t>(text.find("\n" + NumberText(n) + "\n")) + 1;
}

TEST(FindParagraphs, CompleteBook) {
  const std::string text = Book(400);
  ParagraphTable table = FindParagraphs(text);
  EXPECT_EQ(ParagraphCount(table), 400);
  ASSERT_EQ(table.entries.size(), 402u);
  ASSERT_EQ(table.found.size(), 402u);
  EXPECT_EQ(table.entries[0], 0);
  EXPECT_EQ(table.entries[1], LfBefore(text, 1));
  EXPECT_EQ(table.entries[400], LfBefore(text, 400));
  EXPECT_EQ(table.entries[401], static_cast<std::int64_t>(text.size()));
  EXPECT_EQ(table.missing, "");
  EXPECT_EQ(ParagraphLogLines(table, text),
            (std::vector<std::string>{"Found 400 paragraphs", "All paragraphs complete",
                                      "Inserted 400 Goto-Paragraph marks"}));
}

TEST(FindParagraphs, ExactPositions) {
  const std::string text = "intro\n1\nA\n2\nB\n\n";
  ParagraphTable table = FindParagraphs(text);
  EXPECT_EQ(table.entries, (std::vector<std::int64_t>{0, 6, 10, 15}));
  EXPECT_EQ(table.found, (std::vector<bool>{true, true, true, true}));
}

TEST(FindParagraphs, SingleAbsentNumbersAreListed) {
  const std::string text = Book(400, {150, 200});
  ParagraphTable table = FindParagraphs(text);
  EXPECT_EQ(ParagraphCount(table), 400);
  EXPECT_EQ(table.entries[150], 0);
  EXPECT_FALSE(table.found[150]);
  EXPECT_EQ(table.entries[200], 0);
  EXPECT_FALSE(table.found[200]);
  EXPECT_TRUE(table.found[201]);
  EXPECT_EQ(table.missing, "-150-200");
  EXPECT_EQ(ParagraphLogLines(table, text)[1], "[!] Empty paragraphs found: -150-200");
}

TEST(FindParagraphs, TwoAbsentNumbersEndTheBook) {
  const std::string text = Book(400, {100, 150, 151});
  ParagraphTable table = FindParagraphs(text);
  EXPECT_EQ(ParagraphCount(table), 149);
  ASSERT_EQ(table.entries.size(), 151u);
  EXPECT_EQ(table.entries[150], static_cast<std::int64_t>(text.size()));
  EXPECT_TRUE(table.found[150]);
  EXPECT_EQ(table.missing, "-100");
}

TEST(FindParagraphs, NoParagraphs) {
  const std::string text = "Just a story, 1 2 3.\n\n";
  ParagraphTable table = FindParagraphs(text);
  EXPECT_EQ(ParagraphCount(table), 0);
  EXPECT_EQ(table.entries, (std::vector<std::int64_t>{0, static_cast<std::int64_t>(text.size())}));
  EXPECT_EQ(ParagraphLogLines(table, text),
            (std::vector<std::string>{"Found 0 paragraphs", "All paragraphs complete",
                                      "Inserted 0 Goto-Paragraph marks"}));
  EXPECT_EQ(ParagraphCount(FindParagraphs("")), 0);
}

TEST(FindParagraphs, NumberLineThatOpensTheText) {
  const std::string text = "1\nFirst\n2\nSecond\n\n";
  ParagraphTable table = FindParagraphs(text);
  EXPECT_EQ(ParagraphCount(table), 2);
  EXPECT_EQ(table.entries[1], 0);
  EXPECT_TRUE(table.found[1]);
  EXPECT_EQ(table.entries[2], 8);
  EXPECT_EQ(table.missing, "");
}

TEST(FindParagraphs, EachSearchStartsAfterThePreviousParagraph) {
  // 2 stands before 1, so it is missing; of the two lines "3" the first
  // after 1 counts; "4 " has a blank and is no number line, nor is "05".
  const std::string text = "intro\n2\na\n1\nb\n3\nc\n3\nd\n4 \n05\n\n";
  ParagraphTable table = FindParagraphs(text);
  EXPECT_EQ(ParagraphCount(table), 3);
  EXPECT_EQ(table.missing, "-2");
  EXPECT_EQ(table.entries[1], 10);
  EXPECT_EQ(table.entries[3], 14);
}

// A line that holds only a number because the screen wrap put it there
// starts no paragraph: the search goes on past it, and a number that only
// such a line holds is missing.
TEST(FindParagraphs, PassesOverTheNumberLinesOfTheWrap) {
  const std::string text = "2\nintro\n1\nAaaaaaaaa bbbbbbbbbb\n2\n2\nB\n3\nC\n4\nD\n\n";
  const std::vector<std::size_t> wrapNumberLines = {0, 31, 41};  // the first "2", the first "2" after 1, "4"
  ParagraphTable table = FindParagraphs(text, wrapNumberLines);
  EXPECT_EQ(ParagraphCount(table), 3);
  EXPECT_EQ(table.entries[1], 8);
  EXPECT_EQ(table.entries[2], 33);
  EXPECT_EQ(table.entries[3], 37);
  EXPECT_EQ(table.entries[4], static_cast<std::int64_t>(text.size()));
  EXPECT_EQ(table.missing, "");
  // Without them, as before: 1 and 2 as the text has them, and 4.
  table = FindParagraphs(text);
  EXPECT_EQ(ParagraphCount(table), 4);
  EXPECT_EQ(table.entries[2], 31);
}

TEST(FindParagraphs, TableGrowsPastAThousand) {
  const std::string text = Book(1200, {998, 999});
  EXPECT_EQ(ParagraphCount(FindParagraphs(text)), 997);
  ParagraphTable table = FindParagraphs(Book(1200, {999}));
  EXPECT_EQ(ParagraphCount(table), 1200);
  EXPECT_EQ(table.missing, "-999");
  // Sized once for the paragraphs its number lines can reach, not doubled
  // as it grew.
  table = FindParagraphs(Book(1200));
  EXPECT_EQ(table.entries.capacity(), table.entries.size());
}

}  // namespace
}  // namespace tw
