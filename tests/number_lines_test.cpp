#include "conversion/number_lines.h"
#include "conversion/progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tw {
namespace {

std::vector<NumberLine> InOrder(const NumberLineIndex& index) {
  std::vector<NumberLine> lines;
  ForEachNumberLine(index, [&lines](std::uint64_t number, std::int64_t at) { lines.emplace_back(number, at); });
  return lines;
}

TEST(NumberLines, FindsLinesHoldingOnlyANumber) {
  std::string text = "1\nab\n2\n2 \n02\nx2\n2\n";
  NumberLineIndex index = IndexNumberLines(text, "\n");
  EXPECT_EQ(FindNumberLine(index, 1, 0), 0);    // the first line counts
  EXPECT_EQ(FindNumberLine(index, 2, 0), 5);
  EXPECT_EQ(FindNumberLine(index, 2, 6), 16);   // "2 ", "02", "x2" are not number lines
  EXPECT_EQ(FindNumberLine(index, 2, 17), -1);
  EXPECT_EQ(FindNumberLine(index, 3, 0), -1);
}

TEST(NumberLines, SharedLineBreaksAndCrLf) {
  NumberLineIndex lf = IndexNumberLines("\n1\n2\n", "\n");
  EXPECT_EQ(FindNumberLine(lf, 1, 0), 1);
  EXPECT_EQ(FindNumberLine(lf, 2, 0), 3);
  NumberLineIndex crlf = IndexNumberLines("intro\r\n12\r\ntext\r\n", "\r\n");
  EXPECT_EQ(FindNumberLine(crlf, 12, 0), 7);
  // A number without a line break after it is not a line of its own.
  EXPECT_EQ(FindNumberLine(IndexNumberLines("x\n5", "\n"), 5, 0), -1);
}

// Number lines wherever they fall against the eight-byte steps of the scan,
// up to the end of the text, and the longest number that counts.
TEST(NumberLines, FindsNumberLinesAtEveryPlaceAndLength) {
  for (std::size_t pad = 0; pad < 10; ++pad) {
    const std::string text = std::string(pad, 'x') + "\n7\n123456789012345678\n1234567890123456789\n9\n";
    NumberLineIndex index = IndexNumberLines(text, "\n");
    ASSERT_EQ(NumberLineCount(index), 3u) << pad;
    EXPECT_EQ(FindNumberLine(index, 7, 0), static_cast<std::int64_t>(pad + 1));
    EXPECT_EQ(FindNumberLine(index, 123456789012345678ull, 0), static_cast<std::int64_t>(pad + 3));
    EXPECT_EQ(FindNumberLine(index, 9, 0), static_cast<std::int64_t>(text.size() - 2));
  }
  // A line break that is a digit itself.
  NumberLineIndex odd = IndexNumberLines("0120340", "0");
  EXPECT_EQ(FindNumberLine(odd, 12, 0), 1);
  EXPECT_EQ(FindNumberLine(odd, 34, 0), 4);
}

// The lines left out are passed over; a place that holds no number line
// changes nothing.  Both kinds of line break.
TEST(NumberLines, LeavesOutTheGivenLines) {
  const std::vector<std::size_t> leftOut = {0, 4, 5, 7};
  NumberLineIndex lf = IndexNumberLines("2\nab\n2\nx\n2\n3\n", "\n", leftOut);
  EXPECT_EQ(FindNumberLine(lf, 2, 0), 9);
  EXPECT_EQ(FindNumberLine(lf, 3, 0), 11);
  EXPECT_EQ(NumberLineCount(lf), 2u);
  const std::vector<std::size_t> crlfLeftOut = {7};
  NumberLineIndex crlf = IndexNumberLines("intro\r\n12\r\n12\r\n", "\r\n", crlfLeftOut);
  EXPECT_EQ(FindNumberLine(crlf, 12, 0), 11);
}

// Numbers above the count of lines, and lines past 4 GiB, are kept whole
// beside the groups; every way of asking sees one order: by number, then place.
TEST(NumberLines, SortsLargeRepeatedAndFarNumbers) {
  constexpr std::int64_t kFar = std::int64_t{5} << 30;
  const std::vector<NumberLine> textOrder = {{900, 0},  {2, 5},       {1, 9},       {2, 12},   {40, 20},
                                             {900, 30}, {3, 40},      {2, kFar},    {7, kFar + 3},
                                             {1, kFar + 9}};
  const NumberLineIndex index = SortNumberLines(textOrder);
  const std::vector<NumberLine> sorted = {{1, 9},     {1, kFar + 9}, {2, 5},   {2, 12},  {2, kFar},
                                          {3, 40},    {7, kFar + 3}, {40, 20}, {900, 0}, {900, 30}};
  EXPECT_EQ(InOrder(index), sorted);
  EXPECT_EQ(NumberLineCount(index), sorted.size());
  EXPECT_EQ(FindNumberLine(index, 1, 10), kFar + 9);
  EXPECT_EQ(FindNumberLine(index, 2, 6), 12);
  EXPECT_EQ(FindNumberLine(index, 2, 13), kFar);
  EXPECT_EQ(FindNumberLine(index, 2, kFar + 1), -1);
  EXPECT_EQ(FindNumberLine(index, 7, 0), kFar + 3);
  EXPECT_EQ(FindNumberLine(index, 900, 1), 30);
  EXPECT_EQ(FindNumberLine(index, 4, 0), -1);
  EXPECT_EQ(FindNumberLine(index, UINT64_MAX, 0), -1);
  EXPECT_EQ(HighestLineNumber(index), 900u);
  EXPECT_EQ(NumberLinesAbove(index, 2), 5u);
  EXPECT_EQ(NumberLinesAbove(index, 40), 2u);
  EXPECT_EQ(NumberLinesAbove(index, 900), 0u);
  EXPECT_EQ(NumberLinesAbove(index, 0), sorted.size());

  // The highest number may stand in a group, or past 4 GiB only.
  EXPECT_EQ(HighestLineNumber(SortNumberLines(std::vector<NumberLine>{{3, 0}, {1, 4}, {2, 8}})), 3u);
  EXPECT_EQ(HighestLineNumber(SortNumberLines(std::vector<NumberLine>{{1, 0}, {2, kFar}})), 2u);
  for (const NumberLineIndex& none : {SortNumberLines({}), IndexNumberLines("text\n", ""), NumberLineIndex{}}) {
    EXPECT_TRUE(InOrder(none).empty());
    EXPECT_EQ(HighestLineNumber(none), 0u);
    EXPECT_EQ(NumberLinesAbove(none, 0), 0u);
    EXPECT_EQ(FindNumberLine(none, 1, 0), -1);
  }
}

// A book that is little else than its numbers has more groups than a first
// reading sizes: counting up, down and both, each index holds every line.
TEST(NumberLines, BooksOfNothingButNumbers) {
  for (int order = 0; order < 3; ++order) {
    std::string text;
    std::vector<NumberLine> expected;
    for (std::uint64_t k = 1; k <= 12000; ++k) {
      const std::uint64_t n = order == 0 ? k : order == 1 ? 12001 - k : (k % 2 == 0 ? k : 12001 - k);
      expected.emplace_back(n, static_cast<std::int64_t>(text.size()));
      text += std::to_string(n) + "\n";
      if (k % 1000 == 0) text += "text\n";
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(InOrder(IndexNumberLines(text, "\n")), expected) << order;
  }
}

// With no number on two lines, the index keeps one place a number and no
// group starts; it answers as the groups do.
TEST(NumberLines, KeepsOneLineANumberInItsPlace) {
  constexpr std::int64_t kFar = std::int64_t{5} << 30;
  const std::vector<NumberLine> textOrder = {{900, 0}, {2, 5}, {1, 9}, {5, 12}, {40, 20}, {7, kFar + 3}};
  const NumberLineIndex index = SortNumberLines(textOrder);
  EXPECT_TRUE(index.firsts.empty());
  EXPECT_EQ(index.offsets.size(), textOrder.size() + 1);
  const std::vector<NumberLine> sorted = {{1, 9}, {2, 5}, {5, 12}, {7, kFar + 3}, {40, 20}, {900, 0}};
  EXPECT_EQ(InOrder(index), sorted);
  EXPECT_EQ(NumberLineCount(index), sorted.size());
  EXPECT_EQ(FindNumberLine(index, 1, 0), 9);
  EXPECT_EQ(FindNumberLine(index, 1, 9), 9);
  EXPECT_EQ(FindNumberLine(index, 1, 10), -1);
  EXPECT_EQ(FindNumberLine(index, 3, 0), -1);  // a place without a line
  EXPECT_EQ(FindNumberLine(index, 0, 0), -1);
  EXPECT_EQ(FindNumberLine(index, 7, 0), kFar + 3);
  EXPECT_EQ(FindNumberLine(index, 900, 0), 0);
  EXPECT_EQ(HighestLineNumber(index), 900u);
  EXPECT_EQ(NumberLinesAbove(index, 0), 6u);
  EXPECT_EQ(NumberLinesAbove(index, 2), 4u);
  EXPECT_EQ(NumberLinesAbove(index, 5), 3u);
  EXPECT_EQ(NumberLinesAbove(index, 6), 3u);
  EXPECT_EQ(HighestLineNumber(SortNumberLines(std::vector<NumberLine>{{3, 0}, {1, 4}, {2, 8}})), 3u);
  EXPECT_EQ(HighestLineNumber(SortNumberLines(std::vector<NumberLine>{{2, 0}, {1, 4}, {3, kFar}})), 3u);

  // A book of paragraphs and nothing else, and the same with one number twice.
  std::string book;
  for (int n = 1; n <= 300; ++n) book += std::to_string(n) + "\n";
  for (const std::string& text : {book, book + "17\n"}) {
    const NumberLineIndex counted = IndexNumberLines(text, "\n");
    EXPECT_EQ(counted.firsts.empty(), text == book);
    EXPECT_EQ(NumberLineCount(counted), text == book ? 300u : 301u);
    EXPECT_EQ(FindNumberLine(counted, 300, 0), static_cast<std::int64_t>(book.find("\n300\n")) + 1);
    EXPECT_EQ(FindNumberLine(counted, 17, 100), text == book ? -1 : static_cast<std::int64_t>(book.size()));
    EXPECT_EQ(HighestLineNumber(counted), 300u);
    EXPECT_EQ(NumberLinesAbove(counted, 290), 10u);
  }
}

TEST(Progress, RoundsHalfToEvenAndPostsOnlyChanges) {
  EXPECT_EQ(ProgressPosition(0, 10), 0);
  EXPECT_EQ(ProgressPosition(10, 10), 65535);
  EXPECT_EQ(ProgressPosition(1, 2), 32768);  // 32767.5 goes to the even neighbour
  EXPECT_EQ(ProgressPosition(1, 0), 0);
  std::vector<int> posts;
  ProgressReporter reporter{[&](int p) { posts.push_back(p); }};
  for (int i = 0; i < 1000000; ++i) ReportProgress(reporter, static_cast<std::uint64_t>(i), 999999);
  EXPECT_EQ(posts.size(), 65536u);
  EXPECT_EQ(posts.front(), 0);
  EXPECT_EQ(posts.back(), 65535);
}

TEST(Progress, CheckingOnlyWhereThePositionMayMovePostsTheSame) {
  for (std::uint64_t total : {1ull, 2ull, 3ull, 7ull, 65535ull, 65536ull, 131070ull, 200001ull, 1000003ull}) {
    std::vector<int> every, skipping;
    ProgressReporter a{[&](int p) { every.push_back(p); }};
    ProgressReporter b{[&](int p) { skipping.push_back(p); }};
    std::uint64_t next = 0;
    for (std::uint64_t i = 0; i < total; ++i) {
      ReportProgress(a, i, total);
      if (i >= next) {
        ReportProgress(b, i, total);
        next = NextProgressCheck(b, total);
      }
    }
    EXPECT_EQ(every, skipping) << total;
  }
}

}  // namespace
}  // namespace tw
