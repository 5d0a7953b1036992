// What the grid's own files share: the list view's counts and cell
// writing, and the sending of events.
#pragma once

#include "win32/editors/editors.h"

namespace tw::win32 {

int RowCount(const EditableGrid& grid);
int ColumnCount(const EditableGrid& grid);  // the header's items, shown or not
void WriteCell(HWND list, int row, int column, const std::wstring& text);

std::int32_t SendGridEvent(EditableGrid& grid, std::int32_t event, int row, int column);
bool GridAllows(EditableGrid& grid, std::int32_t query, int row, int column);

}  // namespace tw::win32
