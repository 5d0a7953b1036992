/*
 * Computes where grid actions lead from plain row and column numbers, without touching a widget.
 * The current cell arrives by value, so the moves edit a copy and return it.
 */
#include "window_core/grid_moves.h"

#include <algorithm>

namespace tw {

std::optional<GridCell> MoveTarget(GridActionKind action, GridCell current, int rows, int columns, int page) {
  int& r = current.row;
  int& c = current.column;
  switch (action) {
    case GridActionKind::NextRow:
      if (r < rows) ++r;
      return current;
    case GridActionKind::PrevRow:
      if (r > 1) --r;
      return current;
    case GridActionKind::NextColumn:
      if (c < columns) ++c;
      return current;
    case GridActionKind::PrevColumn:
      if (c > 1) --c;
      return current;
    case GridActionKind::PageDown:
      // With 10 rows and a page of 4, row 8 goes to min(12, 10) = 10.
      r = std::min(r + page, rows);
      return current;
    case GridActionKind::PageUp:
      r = std::max(r - page, 1);
      return current;
    case GridActionKind::FirstColumn:
      c = 1;
      return current;
    case GridActionKind::LastColumn:
      c = columns;
      return current;
    default:
      return std::nullopt;
  }
}

RowInsertion PlanRowInsertion(int currentRow, int rows) {
  const int row = rows == 0 ? 1 : currentRow;
  // Row rows + 1 is accepted too, so a row can be added after the last one.
  return {row, row >= 1 && row <= rows + 1};
}

RowDeletion PlanRowDeletion(int currentRow, int rows) {
  const bool deletes = currentRow >= 1 && currentRow <= rows;
  const int left = deletes ? rows - 1 : rows;
  // Deleting row 5 of 5 gives min(5, 4) = 4; deleting the sole row gives 0.
  return {deletes, std::min(currentRow, left)};
}

}  // namespace tw
