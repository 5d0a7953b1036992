#include "text/byte_runs.h"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

TEST(ByteRuns, RunEndOfEveryLengthAndPlace) {
  for (char c : {' ', '\xA0'}) {
    for (std::size_t lead = 0; lead < 10; ++lead) {
      for (std::size_t run = 0; run < 30; ++run) {
        for (const char* after : {"", "x", "\xA1", " "}) {
          const std::string text = std::string(lead, 'y') + std::string(run, c) + after;
          std::size_t want = lead + run;
          if (after[0] == c) ++want;  // the byte after is one more of the run
          ASSERT_EQ(RunEnd(text, lead, c), want) << lead << " " << run << " " << testing::PrintToString(text);
        }
      }
    }
  }
  EXPECT_EQ(RunEnd("abc", 3, 'c'), 3u);
}

TEST(ByteRuns, PairRunEndCountsWholePairsOnly) {
  struct Case {
    std::string text;
    std::size_t from;
    std::size_t want;
  };
  const std::string pairs = "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";  // nine, across two words
  const Case cases[] = {
      {"", 0, 0},
      {"\r", 0, 0},                // half a pair
      {"\r\n", 0, 2},
      {"\r\r\n", 0, 0},            // starts with a lone CR
      {"\r\n\r", 0, 2},            // ends with half a pair
      {"\n\r\n", 0, 0},            // out of step
      {"\n\r\n", 1, 3},
      {pairs, 0, 18},
      {pairs + "\r", 0, 18},
      {pairs + "x", 2, 18},
      {"\r\n\r\n\r\n\rx\r\n", 0, 6},  // a break in the pattern inside the first word
      {"\r\n\r\n\r\n\r\n\r\n\rx", 0, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PairRunEnd(c.text, c.from, '\r', '\n'), c.want) << testing::PrintToString(c.text) << " from " << c.from;
  }
}

}  // namespace
}  // namespace tw
