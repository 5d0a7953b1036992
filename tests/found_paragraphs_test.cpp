/*
 * Compares FoundParagraphs with a plain vector of (offset, number) pairs built from the same
 * ParagraphTable. Expected makes that reference, and the tests then run the same iteration,
 * indexing, iterator arithmetic and binary searches on both, over texts with and without missing
 * numbers.
 */
#include "conversion/found_paragraphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace tw {
namespace {

using Pairs = std::vector<std::pair<std::size_t, std::int64_t>>;

// The pairs as a sorted vector of them holds them.
Pairs Expected(const ParagraphTable& table) {
  Pairs pairs;
  // The first and last entries are bounds, not paragraphs. Writing n + 1 < size() also keeps an
  // empty table from wrapping around, as size() - 1 would.
  for (std::size_t n = 1; n + 1 < table.entries.size(); ++n) {
    if (table.found[n]) pairs.emplace_back(static_cast<std::size_t>(table.entries[n]), static_cast<std::int64_t>(n));
  }
  return pairs;
}

TEST(FoundParagraphs, CountsTheFoundOnesOffPastTheMissingNumbers) {
  const struct {
    std::string text, missing;
  } books[] = {
      {"", ""},                              // no paragraph
      {"1\n2\n3\nEnd\n", ""},                // the first opening the text
      {"Intro\n2\nb\n3\nc\n", "-1"},
      {"Intro\n1\n3\n5\n6\n8\nend\n", "-2-4-7"},
      {"Intro\n1\nx\n3\ny\n4\n6\nz\n", "-2-5"},
  };
  for (const auto& [text, missing] : books) {
    const ParagraphTable table = FindParagraphs(text);
    ASSERT_EQ(table.missing, missing);
    const FoundParagraphs found(table);
    const Pairs want = Expected(table);
    EXPECT_EQ(Pairs(found.begin(), found.end()), want) << text;
    ASSERT_EQ(found.size(), want.size()) << text;
    EXPECT_EQ(found.empty(), want.empty());
    for (std::size_t k = 0; k < want.size(); ++k) {
      EXPECT_EQ(found[k], want[k]) << text << k;
      EXPECT_EQ(found.begin()[static_cast<std::ptrdiff_t>(k)], want[k]);
      // Stepping back size - k from the end must land on element k.
      EXPECT_EQ((found.end() - static_cast<std::ptrdiff_t>(want.size() - k))->second, want[k].second);
    }
  }
}

// As the check searches them: by number and by place, from both ends.
TEST(FoundParagraphs, SearchesLikeASortedVector) {
  const ParagraphTable table = FindParagraphs("Intro\n1\nx\n3\ny\n4\n6\nz\n");
  const FoundParagraphs found(table);
  const Pairs want = Expected(table);
  // Covers a number below the first, the missing 2 and 5, and one past the last, 6.
  for (std::int64_t n = 0; n <= 7; ++n) {
    auto byNumber = [](std::int64_t v, const auto& s) { return v < s.second; };
    EXPECT_EQ(std::upper_bound(found.begin(), found.end(), n, byNumber) - found.begin(),
              std::upper_bound(want.begin(), want.end(), n, byNumber) - want.begin())
        << n;
  }
  for (std::size_t offset = 0; offset < 24; ++offset) {
    // INT64_MAX sorts the key after a pair with the same offset, so a paragraph at exactly that
    // offset counts as passed.
    const std::pair<std::size_t, std::int64_t> key{offset, INT64_MAX};
    EXPECT_EQ(std::upper_bound(found.begin(), found.end(), key) - found.begin(),
              std::upper_bound(want.begin(), want.end(), key) - want.begin())
        << offset;
  }
  auto last = std::prev(found.end());
  EXPECT_EQ(last->first, want.back().first);
  // The postfix step returns the old position, then moves from 6 to 4 over the missing 5.
  EXPECT_EQ((last--)->second, 6);
  EXPECT_EQ(last->second, 4);
  EXPECT_TRUE(found.begin() < last && last < found.end());
}

}  // namespace
}  // namespace tw
