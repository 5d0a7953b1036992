/*
 * Checks how places are found in the preview text and in the table of contents. FindMark searches
 * from a caret in one direction, and MarkButtons ties each mark and direction to a button. The
 * other functions turn text, rows or typed digits into offsets and row numbers. A failed search
 * gives npos and a failed row lookup nullopt, so callers must test the result before moving.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "window_core/preview_search.h"
#include "window_core/toc_navigation.h"

namespace tw {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// The offsets count characters from 0; found is where the mark begins, or npos when there is none.
struct MarkCase {
  const char* what;
  std::string_view text;
  std::string_view mark;
  std::size_t caret;
  SearchDirection direction;
  std::size_t found;
};

TEST(PreviewSearch, FindsTheMarkBeforeOrAfterTheCaretNeverTheOneAtIt) {
  using enum SearchDirection;
  //                         0123456789012345678901234
  const std::string_view t = "a >1 b >2\r\n[IMAGE] x [IMAGE]";
  // Previous wants the whole mark to end at or before the caret, and Next wants it to begin after
  // the caret. From 14, inside the word that spans 11 to 17, Previous therefore finds nothing and
  // Next finds 21.
  const MarkCase cases[] = {
      {"previous from 0", t, ">", 0, Previous, npos},
      {"next from 0", t, ">", 0, Next, 2},
      {"next skips the mark at the caret", t, ">", 2, Next, 7},
      {"previous from just before a mark", t, ">", 7, Previous, 2},
      {"previous takes one ending just before", t, ">", 3, Previous, 2},
      {"next after the last", t, ">", 7, Next, npos},
      {"inside a word, previous skips it", t, "[IMAGE]", 14, Previous, npos},
      {"inside a word, next takes the following", t, "[IMAGE]", 14, Next, 21},
      {"previous from the end", t, "[IMAGE]", t.size(), Previous, 21},
      {"caret past the end", t, ">", t.size() + 5, Next, npos},
      {"empty mark", t, "", 3, Next, npos},
      {"empty text", "", "^", 0, Previous, npos},
  };
  for (const MarkCase& c : cases) {
    EXPECT_EQ(FindMark(c.text, c.mark, c.caret, c.direction), c.found) << c.what;
  }
}

TEST(PreviewSearch, RepeatedNextVisitsEveryMarkThenStops) {
  const std::string text = "^1\r\n^2\r\n^3";
  std::vector<std::size_t> visited;
  // Each hit becomes the next caret. The loop ends only because Next leaves out the mark at the
  // caret; otherwise it would find the same one forever.
  for (std::size_t at = 0; (at = FindMark(text, "^", at, SearchDirection::Next)) != npos;) visited.push_back(at);
  // The caret starts on the first mark, which "next" leaves behind.
  EXPECT_EQ(visited, (std::vector<std::size_t>{4, 8}));
}

TEST(PreviewSearch, EightButtonsOnePerMarkAndDirection) {
  std::set<std::pair<std::string_view, SearchDirection>> seen;
  // Eight distinct pairs from eight buttons show that no two buttons do the same search.
  for (const MarkButton& b : MarkButtons()) seen.insert({b.mark, b.direction});
  ASSERT_EQ(MarkButtons().size(), 8u);
  EXPECT_EQ(seen.size(), 8u);
  EXPECT_EQ(MarkButtons()[0].id, ControlId::GotoPrev);
  // Along the row the luck pair comes before the image pair.
  EXPECT_EQ(MarkButtons()[4].id, ControlId::LuckPrev);
  EXPECT_EQ(MarkButtons()[4].mark, "<");
  EXPECT_EQ(MarkButtons()[7].id, ControlId::ImageNext);
  EXPECT_EQ(MarkButtons()[7].mark, "[IMAGE]");
}

TEST(PreviewSearch, LinesStartAfterEachCrLfOnly) {
  EXPECT_EQ(PreviewLineStarts(""), (std::vector<std::size_t>{0}));
  // Each CR LF begins a new line even at the end of the text, so the two pairs here give three
  // starts, the last at offset 8, where the text ends.
  EXPECT_EQ(PreviewLineStarts("ab\r\ncd\r\n"), (std::vector<std::size_t>{0, 4, 8}));
  EXPECT_EQ(PreviewLineStarts("a\rb\nc"), (std::vector<std::size_t>{0}));
}

TEST(TocNavigation, ARowGoesToItsOffsetWhenTheOffsetsReachIt) {
  const std::vector<std::int64_t> offsets{0, 12, 40, 0};
  // The row indexes the offsets directly. Row 3 holds a 0 and still has a position, while rows 4
  // and -1 lie outside the four entries and give nullopt.
  EXPECT_EQ(TocRowPosition(offsets, 1), 12u);
  EXPECT_EQ(TocRowPosition(offsets, 3), 0u);  // a missing paragraph shows the start
  EXPECT_EQ(TocRowPosition(offsets, 4), std::nullopt);
  EXPECT_EQ(TocRowPosition(offsets, -1), std::nullopt);
  EXPECT_EQ(TocRowPosition({}, 0), std::nullopt);
  EXPECT_EQ(TocRowNumber(12), "12");
}

TEST(TocNavigation, TypedDigitsFindTheFirstRowWhoseNumberBeginsWithThem) {
  struct Case {
    std::string_view typed;
    std::int64_t rows;
    std::optional<std::int64_t> row;
  };
  // Rows count from 0, so 400 rows end at 399. A number's own row comes before longer numbers with
  // the same beginning, so "1" gives 1, not 10. No row number begins with "05", and digits too
  // long for an integer also give nullopt.
  const Case cases[] = {
      {"12", 400, 12}, {"1", 400, 1},      {"0", 400, 0},     {"399", 400, 399}, {"400", 400, std::nullopt},
      {"05", 400, std::nullopt},           {"", 400, std::nullopt},              {"1a", 400, std::nullopt},
      {"3", 0, std::nullopt},              {"99999999999999999999999", 400, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(TocRowForTyped(c.typed, c.rows), c.row) << c.typed << " of " << c.rows;
}

}  // namespace
}  // namespace tw
