#include "win32/editors/editors.h"

namespace tw::win32 {

void AttachGrid(EditableGrid&, HWND, std::int32_t, GridEventHandler) {}
NotifyOutcome GridHandleNotify(HWND, UINT, WPARAM, LPARAM) { return {}; }
EditableGrid* GridOf(HWND) { return nullptr; }
void OpenCellEditor(EditableGrid&) {}
void CommitCellEditor(EditableGrid&) {}
void CloseCellEditor(EditableGrid&) {}
void CommitAndCloseCellEditor(EditableGrid&) {}
std::wstring ReadCell(HWND, std::int32_t, std::int32_t, std::int32_t) { return {}; }
void GridAction(EditableGrid&, GridActionKind) {}

}  // namespace tw::win32
