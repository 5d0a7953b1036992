/*
 * Describes small books as plain lists of paragraph numbers and link targets, and checks the route
 * search on them: whether the victory can be reached, the shortest way there, the paragraphs no
 * way leads to, and the traps. BookOf lets LinkPlaytestBook resolve the target numbers into
 * choices before the search runs. The search takes the victory as an index into the book, while
 * its routes, unreachable lists and traps come back as paragraph numbers.
 */
#include "conversion/playtest_routes.h"

#include <gtest/gtest.h>

#include <utility>

namespace tw {
namespace {

using Links = std::vector<std::pair<std::int64_t, std::vector<std::int64_t>>>;

PlaytestBook BookOf(const Links& paragraphs) {
  PlaytestBook book;
  std::vector<std::vector<FoundLink>> links;
  for (const auto& [number, targets] : paragraphs) {
    book.paragraphs.push_back({.number = number});
    // A paragraph without links still gets its empty row. The rows are matched to paragraphs by
    // position alone, so a skipped row would shift the links of those after it.
    links.emplace_back();
    for (std::int64_t t : targets) links.back().push_back({t, false});
  }
  LinkPlaytestBook(book, links);
  return book;
}

using Groups = std::vector<std::vector<std::int64_t>>;

struct RoutesCase {
  const char* name;
  Links book;
  std::int64_t victory;
  bool reachable;
  std::vector<std::int64_t> route, unreachable;
  Groups traps;
};

// Play starts at the paragraph numbered 1, not at the first one listed: without a 1, even 2 and 3
// are unreachable. In "trap of two", 2 and 3 lead only to each other; in "loop with an exit" the
// same loop also leads to 4, so it is no trap.
TEST(PlaytestRoutes, FindsRoutesUnreachableParagraphsAndTraps) {
  const RoutesCase cases[] = {
      {"straight", {{1, {2}}, {2, {3}}, {3, {}}}, 3, true, {1, 2, 3}, {}, {}},
      {"shortest of two ways", {{1, {2, 4}}, {2, {3}}, {3, {5}}, {4, {5}}, {5, {}}}, 5, true, {1, 4, 5}, {}, {}},
      {"cannot be won", {{1, {2}}, {2, {}}, {3, {}}}, 3, false, {}, {3}, {}},
      {"unreachable paragraph", {{1, {3}}, {2, {3}}, {3, {}}}, 3, true, {1, 3}, {2}, {}},
      {"loop with an exit", {{1, {2}}, {2, {3, 4}}, {3, {2}}, {4, {}}}, 4, true, {1, 2, 4}, {}, {}},
      {"trap of two", {{1, {2, 4}}, {2, {3}}, {3, {2}}, {4, {}}}, 4, true, {1, 4}, {}, {{2, 3}}},
      {"a paragraph leading to itself", {{1, {2, 3}}, {2, {2}}, {3, {}}}, 3, true, {1, 3}, {}, {{2}}},
      // 2 only leads into the trap: it is no loop, so not a trap itself.
      {"way into a trap", {{1, {2, 5}}, {2, {3}}, {3, {4}}, {4, {3}}, {5, {}}}, 5, true, {1, 5}, {}, {{3, 4}}},
      {"two traps", {{1, {2, 4, 6}}, {2, {3}}, {3, {2}}, {4, {5}}, {5, {4}}, {6, {}}}, 6, true, {1, 6}, {}, {{2, 3}, {4, 5}}},
      // The victory ends the play even when it leads on.
      {"victory that leads on", {{1, {2}}, {2, {1}}}, 2, true, {1, 2}, {}, {}},
      {"no link at all", {{1, {}}, {2, {}}, {3, {}}}, 3, false, {}, {2, 3}, {}},
      {"whole book a loop", {{1, {2}}, {2, {1}}, {3, {}}}, 3, false, {}, {3}, {{1, 2}}},
      {"written twice, and to a missing number", {{1, {2, 2, 9}}, {2, {}}}, 2, true, {1, 2}, {}, {}},
      {"no paragraph 1", {{2, {3}}, {3, {}}}, 3, false, {}, {2, 3}, {}},
  };
  for (const RoutesCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PlaytestBook book = BookOf(c.book);
    const PlaytestRoutes routes = FindPlaytestRoutes(book, book.IndexOf(c.victory));
    EXPECT_EQ(routes.victoryReachable, c.reachable);
    EXPECT_EQ(routes.shortestRoute, c.route);
    EXPECT_EQ(routes.unreachable, c.unreachable);
    EXPECT_EQ(routes.traps, c.traps);
  }
}

// Choices are indexes, so paragraphs 2 and 3 appear as 1 and 2. The second link to 2 is dropped
// without counting as missing; only 0 and 7 name no paragraph.
TEST(PlaytestRoutes, LinkWrittenTwiceIsOneChoiceAndMissingTargetsAreCounted) {
  const PlaytestBook book = BookOf({{1, {2, 3, 2, 0, 7}}, {2, {}}, {3, {}}});
  EXPECT_EQ(book.paragraphs[0].choices, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(book.missingLinks, 2);
}

// A chain long enough to overflow a recursive search's stack, ending in a loop.
TEST(PlaytestRoutes, LongChainIntoATrapNeedsNoRecursion) {
  constexpr std::int64_t kLength = 200'000;
  Links chain;
  for (std::int64_t n = 1; n < kLength; ++n) chain.push_back({n, {n + 1}});
  // The last link turns back one step, so only 199999 and 200000 form the trap; the paragraphs
  // before them merely lead into it.
  chain.push_back({kLength, {kLength - 1}});
  // Nothing links to the victory, which makes it unreachable.
  chain.push_back({kLength + 1, {}});
  const PlaytestBook book = BookOf(chain);
  const PlaytestRoutes routes = FindPlaytestRoutes(book, book.IndexOf(kLength + 1));
  EXPECT_FALSE(routes.victoryReachable);
  ASSERT_EQ(routes.traps.size(), 1u);
  EXPECT_EQ(routes.traps[0], (std::vector<std::int64_t>{kLength - 1, kLength}));
}

}  // namespace
}  // namespace tw
