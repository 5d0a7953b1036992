// Where the editable grid's move actions take the current cell: one row or
// column at a time, a page of rows, the first or last column, never past
// the grid's edges and never wrapping to another row.
//
// Rows and columns are 1-based; 0 means none yet.  Plain data, any thread.
#pragma once

#include <optional>

#include "window_core/grid_keys.h"

namespace tw {

struct GridCell {
  int row = 0;
  int column = 0;
  bool operator==(const GridCell&) const = default;
};

// The target of a move action in a grid of `rows` x `columns` whose view
// holds `page` whole rows; nullopt for the actions that are not moves
// (Cancel, LargeEditor, InsertRow, DeleteRow).
std::optional<GridCell> MoveTarget(GridActionKind action, GridCell current, int rows, int columns, int page);

// InsertRow from the current row of a grid of `rows` rows: the row it asks
// to change and then moves to (the first in an empty grid), and whether a
// row is inserted there, before the current one (row 0 names no row, so
// nothing is inserted before a cell has been current).
struct RowInsertion {
  int row = 0;
  bool inserts = false;
};
RowInsertion PlanRowInsertion(int currentRow, int rows);

// DeleteRow: whether the current row is deleted, and the row the move goes
// to afterwards, the last one when it was the last (0: none, the action ends).
struct RowDeletion {
  bool deletes = false;
  int rowAfter = 0;
};
RowDeletion PlanRowDeletion(int currentRow, int rows);

}  // namespace tw
