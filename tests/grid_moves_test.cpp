#include "window_core/grid_moves.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(GridMoves, StayWithinTheGridWithoutWrapping) {
  using A = GridActionKind;
  struct Case {
    A action;
    GridCell from, to;
  };
  // A grid of 10 rows and 2 columns showing 4 rows.
  const Case cases[] = {
      {A::NextRow, {3, 1}, {4, 1}},      {A::NextRow, {10, 2}, {10, 2}},    {A::PrevRow, {1, 2}, {1, 2}},
      {A::NextRow, {0, 1}, {1, 1}},      // after a click below the last row
      {A::NextColumn, {2, 2}, {2, 2}},   {A::PrevColumn, {2, 1}, {2, 1}},   {A::PrevColumn, {2, 2}, {2, 1}},
      {A::PageDown, {8, 1}, {10, 1}},    {A::PageDown, {2, 1}, {6, 1}},     {A::PageUp, {3, 2}, {1, 2}},
      {A::FirstColumn, {5, 2}, {5, 1}},  {A::LastColumn, {5, 1}, {5, 2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MoveTarget(c.action, c.from, 10, 2, 4), c.to)
        << static_cast<int>(c.action) << " from " << c.from.row << "," << c.from.column;
  }
  for (A other : {A::Cancel, A::LargeEditor, A::InsertRow, A::DeleteRow}) {
    EXPECT_EQ(MoveTarget(other, {1, 1}, 10, 2, 4), std::nullopt);
  }
}

// The rows InsertRow and DeleteRow act on, as both windows' grids take them.
TEST(GridMoves, RowsInsertedAndDeleted) {
  struct Insertion {
    int current, rows;
    RowInsertion plan;
  };
  const Insertion insertions[] = {
      {3, 10, {3, true}}, {0, 0, {1, true}}, {5, 0, {1, true}},
      {0, 4, {0, false}},  // no cell has been current
      {11, 10, {11, true}}, {12, 10, {12, false}},
  };
  for (const Insertion& c : insertions) {
    const RowInsertion plan = PlanRowInsertion(c.current, c.rows);
    EXPECT_EQ(plan.row, c.plan.row) << c.current << " of " << c.rows;
    EXPECT_EQ(plan.inserts, c.plan.inserts) << c.current << " of " << c.rows;
  }
  struct Deletion {
    int current, rows;
    RowDeletion plan;
  };
  const Deletion deletions[] = {
      {3, 10, {true, 3}}, {10, 10, {true, 9}}, {1, 1, {true, 0}},
      {0, 4, {false, 0}}, {7, 4, {false, 4}},  // none current, or past the last row
  };
  for (const Deletion& c : deletions) {
    const RowDeletion plan = PlanRowDeletion(c.current, c.rows);
    EXPECT_EQ(plan.deletes, c.plan.deletes) << c.current << " of " << c.rows;
    EXPECT_EQ(plan.rowAfter, c.plan.rowAfter) << c.current << " of " << c.rows;
  }
}

}  // namespace
}  // namespace tw
