// A map of lines kept as the places where it does not step by one.
#include "conversion/line_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tw {
namespace {

TEST(LineMap, GivesBackEveryLineItWasGiven) {
  const std::vector<std::vector<std::size_t>> cases = {
      {},
      {0},
      {0, 1, 2, 3},
      {5, 6, 7},
      {0, 2, 3, 7, 8, 8, 8, 9, 20},  // dropped lines, and lines that share an origin
      {3, 3, 3},
      {4, 5, 2, 3},  // back to an earlier line
      {0, 1, 1, 0},
  };
  for (const auto& lines : cases) {
    const LineMap map(lines);
    ASSERT_EQ(map.size(), lines.size());
    LineMapCursor cursor(map);
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(map[i], lines[i]) << i;
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(cursor[i], lines[i]) << i;
    EXPECT_EQ(map.InputLines(), lines);
    EXPECT_EQ(map.Rises(), std::is_sorted(lines.begin(), lines.end()));
    // Appended after every other case, a map gives its lines after theirs.
    for (const auto& before : cases) {
      LineMap joined(before);
      joined.Append(map);
      std::vector<std::size_t> both = before;
      both.insert(both.end(), lines.begin(), lines.end());
      EXPECT_EQ(joined.InputLines(), both);
      EXPECT_EQ(joined.size(), both.size());
      EXPECT_EQ(joined.Rises(), std::is_sorted(both.begin(), both.end()));
    }
  }
  std::uint64_t seed = 3;
  std::vector<std::size_t> lines;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    const std::size_t step = (seed >> 60) < 12 ? 1 : (seed >> 61);  // mostly one, sometimes 0 to 7
    lines.push_back(lines.empty() ? 0 : lines.back() + step);
  }
  const LineMap map(lines);
  for (std::size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(map[i], lines[i]) << i;
  // A cursor asked line by line, in steps near and far, and backwards.
  for (std::size_t step : {1, 2, 5, 40, 3001}) {
    LineMapCursor cursor(map);
    for (std::size_t i = 0; i < lines.size(); i += step) ASSERT_EQ(cursor[i], lines[i]) << i;
    for (std::size_t i = lines.size(); i-- > 0;) ASSERT_EQ(cursor[i], lines[i]) << i;
  }
  // The first origin above each line, as a search of the whole list finds it.
  for (std::size_t input = 0; input <= lines.back() + 1; input += 7) {
    auto next = std::upper_bound(lines.begin(), lines.end(), input);
    ASSERT_EQ(map.NextInputAfter(input), next == lines.end() ? SIZE_MAX : *next) << input;
  }
}

// Two maps one after the other give each line the first map's line of the
// second map's line: maps that rise, that go back, that lead past the first
// map's end, and an empty first map.
TEST(LineMap, ComposedMapsFollowBoth) {
  auto random = [](std::uint64_t seed, std::size_t count, std::size_t most) {
    std::vector<std::size_t> lines;
    for (std::size_t i = 0; i < count; ++i) {
      seed = seed * 6364136223846793005u + 1442695040888963407u;
      const std::size_t step = (seed >> 60) < 10 ? 1 : (seed >> 62);
      std::size_t line = lines.empty() ? 0 : lines.back() + step;
      if ((seed >> 20) % 50 == 0) line = (seed >> 30) % (most + 1);  // now and then anywhere
      lines.push_back(std::min(line, most));
    }
    return lines;
  };
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    const std::vector<std::size_t> first = random(seed, seed % 7 == 0 ? 0 : 300, 1000);
    const std::vector<std::size_t> second = random(seed * 31, 400, seed % 3 == 0 ? 350 : 290);
    std::vector<std::size_t> both;
    for (std::size_t middle : second) {
      both.push_back(first.empty() ? 0 : first[std::min(middle, first.size() - 1)]);
    }
    EXPECT_EQ(ComposeLineMaps(LineMap(first), LineMap(second)).InputLines(), both) << seed;
  }
}

}  // namespace
}  // namespace tw
