// The grid's actions: moves, pages, the large editor, row insertion and
// deletion, each ending in the move of the cell editor.
#include <windows.h>
// After windows.h, which it builds on.
#include <commctrl.h>

#include "win32/editors/editors.h"
#include "win32/editors/grid_internal.h"
#include "window_core/grid_moves.h"

namespace tw::win32 {

void GridAction(EditableGrid& grid, GridActionKind action) {
  HWND list = grid.list;
  if (list == nullptr) return;
  int r = grid.row;
  int c = grid.column;
  int rows = RowCount(grid);
  int columns = ColumnCount(grid);
  if (columns == 0) return;
  int page = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));

  if (std::optional<GridCell> target = MoveTarget(action, {r, c}, rows, columns, page)) {
    r = target->row;
    c = target->column;
  }
  switch (action) {
    case GridActionKind::Cancel:
      CloseCellEditor(grid);
      return;
    case GridActionKind::LargeEditor:
      CommitAndCloseCellEditor(grid);
      OpenLargeEditor(grid);
      return;
    case GridActionKind::InsertRow: {
      CommitAndCloseCellEditor(grid);
      const RowInsertion insertion = PlanRowInsertion(r, rows);
      r = insertion.row;
      if (!GridAllows(grid, GRID_QUERY_ROW_CHANGE, r, 0)) return;
      if (insertion.inserts) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = r - 1;
        item.pszText = const_cast<wchar_t*>(L"");
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        SendGridEvent(grid, GRID_ROW_INSERTED, r, 0);
      }
      c = 1;
      if (!GridAllows(grid, GRID_QUERY_MOVE, r, 1)) return;
      break;
    }
    case GridActionKind::DeleteRow: {
      if (rows == 0) return;
      CloseCellEditor(grid);  // a text being typed is dropped
      if (!GridAllows(grid, GRID_QUERY_ROW_CHANGE, r, 0)) return;
      const RowDeletion deletion = PlanRowDeletion(r, rows);
      if (deletion.deletes) SendMessageW(list, LVM_DELETEITEM, static_cast<WPARAM>(r - 1), 0);
      r = deletion.rowAfter;
      if (r == 0) return;
      break;
    }
    default:  // the moves, worked out above
      break;
  }

  // The move, also when the cell stays the same.
  CommitAndCloseCellEditor(grid);
  if (!GridAllows(grid, GRID_QUERY_MOVE, r, c)) return;
  grid.row = r;
  grid.column = c;
  OpenCellEditor(grid);
}

}  // namespace tw::win32
