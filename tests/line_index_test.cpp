#include "text/line_index.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace tw {
namespace {

// The lines of a text split at LF, found the plain way.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t lf = text.find('\n', start);
    lines.push_back(text.substr(start, lf == std::string::npos ? std::string::npos : lf - start));
    if (lf == std::string::npos) break;
    start = lf + 1;
  }
  return lines;
}

std::vector<std::string> Texts() {
  std::string shortLines, longLines, blocks;
  for (int i = 0; i < 3000; ++i) shortLines += (i % 3 == 0 ? "" : "1") + std::string("\n");
  for (int i = 0; i < 40; ++i) longLines += std::string(static_cast<std::size_t>(i * 37 % 700), 'a') + "\n";
  for (int i = 0; i < 20; ++i) blocks += std::string(511, 'b') + "\n" + std::string(1024, '\n');  // empty blocks
  return {"", "x", "\n", "\n\n", "x\n", "a\nb", shortLines, shortLines + "tail", longLines, blocks};
}

// Lines read in order, backwards and one here and there, starts, and the line
// of every offset: all as the plain split has them.
TEST(LineIndex, GivesTheLinesOfTheTextInAnyOrder) {
  for (const std::string& text : Texts()) {
    const LineIndex index = IndexLines(text);
    const std::vector<std::string> lines = SplitLines(text);
    ASSERT_EQ(index.size(), lines.size()) << text.size();
    std::size_t at = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(index.Start(i), at) << i;
      EXPECT_EQ(index[i], lines[i]) << i;
      for (std::size_t k = 0; k <= lines[i].size() && at + k < text.size(); ++k) EXPECT_EQ(index.LineOf(at + k), i);
      at += lines[i].size() + 1;
    }
    EXPECT_EQ(index[lines.size()], "");
    for (std::size_t i = lines.size(); i-- > 0;) EXPECT_EQ(index[i], lines[i]) << i;
    for (std::size_t i = 0; i < lines.size(); i += 7) EXPECT_EQ(index[(i * 13) % lines.size()], lines[(i * 13) % lines.size()]);
    EXPECT_EQ(index.LineOf(text.size() + 5), lines.empty() ? 0 : lines.size() - 1);
  }
}

// A walk gives the lines as the index does, and a cursor the line of every
// place: asked for rising one by one, in steps near and far, backwards, and
// past the end.
TEST(LineIndex, WalksAndCursorsGoOnFromWhereTheyWere) {
  for (const std::string& text : Texts()) {
    const LineIndex index = IndexLines(text);
    LineWalk walk(index);
    for (std::size_t i = 0; i <= index.size(); ++i) {
      ASSERT_EQ(walk.Line(), i);
      ASSERT_EQ(walk.Next(), index[i]) << i;
    }
    for (std::size_t step : {1, 2, 7, 100}) {
      LineWalk skipping(index);
      for (std::size_t i = step - 1; i <= index.size() + step; i += step) ASSERT_EQ(skipping.On(i), index[i]) << i;
    }
    for (std::size_t step : {1, 3, 64, 200, 513, 5000}) {
      LineCursor cursor(index);
      for (std::size_t at = 0; at <= text.size() + 1; at += step) ASSERT_EQ(cursor.LineOf(at), index.LineOf(at)) << at;
      for (std::size_t at = text.size() + 2; at-- > 0;) ASSERT_EQ(cursor.LineOf(at), index.LineOf(at)) << at;
    }
  }
}

// Two indexes read side by side, and from two threads, remember their own lines.
TEST(LineIndex, IndexesReadSideBySideKeepTheirOwnLines) {
  const std::string a = "a1\na2\na3\n", b = "b1\nb2\nb3\nb4\n", c = "c1\nc2\n";
  const LineIndex first = IndexLines(a), second = IndexLines(b), third = IndexLines(c);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(first[i], "a" + std::to_string(i + 1));
    EXPECT_EQ(second[i], "b" + std::to_string(i + 1));
    EXPECT_EQ(third[i % 2], "c" + std::to_string(i % 2 + 1));
  }
  std::thread other([&] {
    for (std::size_t i = 4; i-- > 0;) EXPECT_EQ(second[i], "b" + std::to_string(i + 1));
  });
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(second[i], "b" + std::to_string(i + 1));
  other.join();
}

// Read in a text that only turned blanks into LFs and added a last one, a
// line runs to the next LF of the indexed text.
TEST(LineIndex, ReadsTheLinesInAReformattedText) {
  const std::string marked = "one two\nthree four";
  const std::string formatted = "one\ntwo\nthree\nfour\n";
  LineIndex index = IndexLines(marked);
  index.text = formatted;
  ASSERT_EQ(index.size(), 2u);
  EXPECT_EQ(index[0], "one\ntwo");
  EXPECT_EQ(index[1], "three\nfour");
  EXPECT_EQ(index.LineOf(9), 1u);
  LineWalk walk(index);
  EXPECT_EQ(walk.Next(), "one\ntwo");
  EXPECT_EQ(walk.Next(), "three\nfour");
  EXPECT_EQ(walk.Next(), "");
}

}  // namespace
}  // namespace tw
