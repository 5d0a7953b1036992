// The editable grid: taking over the list view, the cell editor's life and
// the keys of both.
#include <windows.h>
// After windows.h, which it builds on.
#include <commctrl.h>

#include <climits>

#include "win32/editors/book_characters.h"
#include "win32/editors/editors.h"
#include "win32/editors/grid_internal.h"
#include "win32/editors/key_codes.h"

namespace tw::win32 {
namespace {

// Null stands for no window, no user value, or a first word that is not the signature. The
// signature is read through the stored address, so a record has to outlive the user value; the
// WM_DESTROY branches below set it back to 0.
EditableGrid* RecordOf(HWND window) {
  if (window == nullptr) return nullptr;
  auto* grid = reinterpret_cast<EditableGrid*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return grid != nullptr && grid->signature == kGridSignature ? grid : nullptr;
}

// Runs the key's action when the table says it has one; answers whether the
// key is consumed.
bool RunKey(EditableGrid& grid, const GridKeyEffect& effect) {
  if (effect.action) GridAction(grid, *effect.action);
  return effect.consumed;
}

LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  EditableGrid* grid = RecordOf(list);
  if (grid == nullptr) return DefWindowProcW(list, message, wParam, lParam);
  WNDPROC original = grid->listOriginalProc;
  switch (message) {
    case WM_KEYDOWN:
      if (std::optional<GridKey> key = GridKeyOf(wParam)) {
        if (RunKey(*grid, TableKeyEffect(*key, HeldModifiers()))) return 0;
      }
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:  // the cell editor does not follow the rows
      CommitAndCloseCellEditor(*grid);
      break;
    // The commit comes first, while the original procedure has not yet seen the message and the
    // list view still takes the text. The local copy of the original procedure then carries the
    // message on after the window has its own procedure back. With grid->list null, RowCount
    // answers 0 and OpenCellEditor and GridAction return at once.
    case WM_DESTROY:
      CommitAndCloseCellEditor(*grid);
      SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
      SetWindowLongPtrW(list, GWLP_USERDATA, 0);
      grid->list = nullptr;
      grid->editParent = nullptr;
      break;
    default:
      break;
  }
  return CallWindowProcW(original, list, message, wParam, lParam);
}

LRESULT CALLBACK CellEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  EditableGrid* grid = RecordOf(edit);
  if (grid == nullptr) return DefWindowProcW(edit, message, wParam, lParam);
  WNDPROC original = grid->editOriginalProc;
  switch (message) {
    case WM_GETDLGCODE:
      return EditorDialogCode(CallWindowProcW(original, edit, message, wParam, lParam));
    case WM_CHAR:
      // Enter and Tab have acted as WM_KEYDOWN, but their characters still follow, and a
      // single-line edit control would beep at them. VK_RETURN (13) and VK_TAB (9) equal the
      // character codes, so they can be compared with wParam here.
      if (wParam == VK_RETURN || wParam == VK_TAB) return 0;
      if (RefuseOutsideBookInput(edit, message, wParam)) return 0;
      break;
    case WM_PASTE:
      if (RefuseOutsideBookInput(edit, message, wParam)) return 0;
      break;
    case WM_KEYDOWN:
      if (std::optional<GridKey> key = GridKeyOf(wParam)) {
        if (RunKey(*grid, CellEditorKeyEffect(*key, HeldModifiers()))) return 0;
      }
      break;
    case WM_KILLFOCUS: {
      // Any way of leaving the box keeps a changed text.
      LRESULT result = CallWindowProcW(original, edit, message, wParam, lParam);
      // CloseCellEditor clears grid->edit before it destroys the box, so the loss of focus that
      // this causes fails the test and a cancelled text is not written. When the test holds, the
      // box is destroyed inside its own message; that is why the original procedure runs first and
      // its result is kept in a local.
      if (grid->edit == edit) CommitAndCloseCellEditor(*grid);
      return result;
    }
    case WM_DESTROY:
      SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
      SetWindowLongPtrW(edit, GWLP_USERDATA, 0);
      // True only when something other than CloseCellEditor destroys the box, since that function
      // has already cleared grid->edit. The record must then not keep a dead window.
      if (grid->edit == edit) {
        grid->edit = nullptr;
        grid->editing = 0;
      }
      break;
    default:
      break;
  }
  return CallWindowProcW(original, edit, message, wParam, lParam);
}

// The message reads its question from the rectangle it fills: top holds the 0-based sub-item and
// left the kind of rectangle wanted. Both must be set before the call.
RECT SubItemBounds(HWND list, int row, int column) {
  RECT bounds{};
  bounds.top = column - 1;
  bounds.left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row - 1), reinterpret_cast<LPARAM>(&bounds));
  return bounds;
}

// Brings the current cell into view (whole rows vertically, pixels
// horizontally) and computes where the cell editor goes.
void PlaceCell(EditableGrid& grid) {
  HWND list = grid.list;
  SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(grid.row - 1), FALSE);
  RECT bounds = SubItemBounds(list, grid.row, grid.column);
  RECT client{};
  GetClientRect(list, &client);
  // One pixel more than needed is scrolled. A left edge at -30 scrolls by -31 and ends at 1; a
  // right edge at 520 in a client width of 500 scrolls by 21 and ends at 499. Column 1 is left out
  // of the second test because its bounds span the row, so its right edge says nothing about the
  // cell.
  if (bounds.left < 0) {
    SendMessageW(list, LVM_SCROLL, static_cast<WPARAM>(bounds.left - 1), 0);
  } else if (grid.column >= 2 && bounds.right > client.right) {
    SendMessageW(list, LVM_SCROLL, static_cast<WPARAM>(bounds.right - client.right + 1), 0);
  }
  // Measured again, since the scrolling above has moved the cell.
  grid.cellRect = SubItemBounds(list, grid.row, grid.column);
  // The bounds of the first sub-item cover the whole row.
  if (grid.column == 1 && ColumnCount(grid) > 1) {
    grid.cellRect.right = SubItemBounds(list, grid.row, 2).left - 1;
  }
}

// The open editor is committed first, while row and column still name its cell. The list view
// counts from 0, so item 2, sub-item 1 becomes row 3, column 2, and a click below the last row,
// item -1, becomes row 0. The owner hears of such a click too; if it also allows the move,
// OpenCellEditor finds no such cell and opens nothing.
void GridClicked(EditableGrid& grid, const NMITEMACTIVATE& click) {
  CommitAndCloseCellEditor(grid);
  int row = click.iItem + 1;
  int column = click.iSubItem + 1;
  SendGridEvent(grid, GRID_CELL_CLICKED, row, column);
  if (!GridAllows(grid, GRID_QUERY_MOVE, row, column)) return;
  grid.row = row;
  grid.column = column;
  OpenCellEditor(grid);
}

}  // namespace

int RowCount(const EditableGrid& grid) {
  return grid.list != nullptr ? static_cast<int>(SendMessageW(grid.list, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

// Columns are counted through the header control, as the list view has no count of its own to ask
// for. The answer 0 makes OpenCellEditor and GridAction give up.
int ColumnCount(const EditableGrid& grid) {
  if (grid.list == nullptr) return 0;
  auto header = reinterpret_cast<HWND>(SendMessageW(grid.list, LVM_GETHEADER, 0, 0));
  return header != nullptr ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

// Sends no event; CommitCellEditor and the large editor's Save send GRID_CELL_CHANGED themselves
// afterwards. The cast only satisfies the structure, which also serves for reading: setting a text
// does not change the caller's string.
void WriteCell(HWND list, int row, int column, const std::wstring& text) {
  if (list == nullptr || row < 1 || column < 1) return;
  LVITEMW item{};
  item.iSubItem = column - 1;
  item.pszText = const_cast<wchar_t*>(text.c_str());
  SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row - 1), reinterpret_cast<LPARAM>(&item));
}

// Without a handler the answer is 0, which GridAllows takes as a refusal.
std::int32_t SendGridEvent(EditableGrid& grid, std::int32_t event, int row, int column) {
  return grid.onEvent != nullptr ? grid.onEvent(grid.owner, grid.listId, event, row, column) : 0;
}

bool GridAllows(EditableGrid& grid, std::int32_t query, int row, int column) {
  return SendGridEvent(grid, query, row, column) != 0;
}

EditableGrid* GridOf(HWND window) { return RecordOf(window); }

void AttachGrid(EditableGrid& grid, HWND owner, std::int32_t listId, GridEventHandler onEvent) {
  if (owner == nullptr || listId == 0 || onEvent == nullptr) return;
  HWND list = GetDlgItem(owner, listId);
  if (list == nullptr) return;

  // Attaching starts from a blank record: the current cell and the remembered size of the large
  // editor are lost.
  grid = EditableGrid{};
  grid.signature = kGridSignature;
  grid.owner = owner;
  grid.listId = listId;
  grid.onEvent = onEvent;
  grid.list = list;
  grid.editParent = list;
  // The user value goes in before the procedure, because ListProc hands messages to DefWindowProcW
  // when it finds no record.
  SetWindowLongPtrW(list, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&grid));
  grid.listOriginalProc =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListProc)));

  LONG_PTR style = GetWindowLongPtrW(list, GWL_STYLE);
  // The view type is a number in a bit field, not a set of flags, so it is cleared first: small
  // icons (2) combined with report (1) would give 3, the list view type.
  SetWindowLongPtrW(list, GWL_STYLE, (style & ~static_cast<LONG_PTR>(LVS_TYPEMASK)) | LVS_SINGLESEL | LVS_REPORT);
  DWORD extended = LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE | LVS_EX_INFOTIP |
                   LVS_EX_DOUBLEBUFFER;
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
}

NotifyOutcome GridHandleNotify(HWND owner, UINT message, WPARAM wParam, LPARAM lParam) {
  if (owner == nullptr || message != WM_NOTIFY || LOWORD(wParam) == 0 || lParam == 0) return {};
  EditableGrid* grid = RecordOf(GetDlgItem(owner, LOWORD(wParam)));
  if (grid == nullptr) return {};
  const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
  // Only the list view itself counts, not another window that uses its id.
  if (header.hwndFrom != grid->list) return {};
  switch (header.code) {
    case LVN_COLUMNCLICK: {
      // Written before the handler runs, so the text reaches its cell while the row number is
      // still right, whatever the handler does to the rows.
      CommitAndCloseCellEditor(*grid);
      const auto& click = *reinterpret_cast<const NMLISTVIEW*>(lParam);
      SendGridEvent(*grid, GRID_COLUMN_CLICKED, 0, click.iSubItem + 1);
      return {true, 1};
    }
    case NM_CLICK:
      GridClicked(*grid, *reinterpret_cast<const NMITEMACTIVATE*>(lParam));
      return {true, 1};
    // Reported as not handled, so the owner can still act on the focus change.
    case NM_SETFOCUS:
      CommitAndCloseCellEditor(*grid);
      return {};
    default:
      return {};
  }
}

std::wstring ReadCell(HWND owner, std::int32_t listId, std::int32_t row, std::int32_t column) {
  HWND list = owner != nullptr ? GetDlgItem(owner, listId) : nullptr;
  if (list == nullptr || row < 1 || column < 1) return {};
  std::wstring buffer(256, L'\0');
  for (;;) {
    LVITEMW item{};
    item.iSubItem = column - 1;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(buffer.size());
    auto count = static_cast<std::size_t>(
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row - 1), reinterpret_cast<LPARAM>(&item)));
    // A text that leaves no spare room may have been cut, so the buffer doubles and the cell is
    // read again. With 300 characters the first pass returns 255, and 256 < 256 fails; the second,
    // with 512, returns 300 and ends. The size limit stops the doubling before it overflows the
    // int in cchTextMax.
    if (count + 1 < buffer.size() || buffer.size() > INT_MAX / 2) {
      buffer.resize(std::min(count, buffer.size()));
      return buffer;
    }
    buffer.assign(buffer.size() * 2, L'\0');
  }
}

// Expects no cell editor to be open: GridClicked and GridAction close theirs first, since a second
// box would replace the first in grid.edit. The box is created hidden and without size, and is
// shown only once it has its text.
void OpenCellEditor(EditableGrid& grid) {
  HWND list = grid.list;
  if (list == nullptr) return;
  if (grid.row < 1 || grid.row > RowCount(grid) || grid.column < 1 || grid.column > ColumnCount(grid)) return;
  grid.editing = 1;

  LVITEMW selected{};
  selected.stateMask = LVIS_SELECTED;
  selected.state = LVIS_SELECTED;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(grid.row - 1), reinterpret_cast<LPARAM>(&selected));
  PlaceCell(grid);

  HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0, 0, grid.editParent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(grid.editId)),
                              reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(list, GWLP_HINSTANCE)), nullptr);
  if (edit == nullptr) {
    grid.editing = 0;
    return;
  }
  SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);  // 0: as long as the control allows
  // A text set by the program does not raise the modified flag, so leaving the box untouched
  // writes nothing and sends no event.
  SetWindowTextW(edit, ReadCell(grid.owner, grid.listId, grid.row, grid.column).c_str());
  grid.edit = edit;
  const RECT& r = grid.cellRect;
  SetWindowPos(edit, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_SHOWWINDOW);
  SendMessageW(edit, WM_SETFONT, SendMessageW(list, WM_GETFONT, 0, 0), TRUE);
  SetFocus(edit);
  SetWindowLongPtrW(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&grid));
  grid.editOriginalProc =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CellEditProc)));
}

// The modified flag is cleared before the event goes out, so a handler that commits again writes
// nothing twice.
void CommitCellEditor(EditableGrid& grid) {
  if (grid.editing != 1 || grid.edit == nullptr || !SendMessageW(grid.edit, EM_GETMODIFY, 0, 0)) return;
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(grid.edit)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(grid.edit, text.data(), static_cast<int>(text.size()))));
  WriteCell(grid.list, grid.row, grid.column, text);
  SendMessageW(grid.edit, EM_SETMODIFY, FALSE, 0);
  SendGridEvent(grid, GRID_CELL_CHANGED, grid.row, grid.column);
}

void CloseCellEditor(EditableGrid& grid) {
  if (grid.editing != 1) return;
  // The record is cleared before DestroyWindow, whose WM_KILLFOCUS and WM_DESTROY reach
  // CellEditProc at once; otherwise the former would commit the text that is to be dropped.
  grid.editing = 0;
  HWND edit = grid.edit;
  grid.edit = nullptr;
  if (edit == nullptr) return;
  // Keys typed next go to the list rather than to no window at all.
  bool hadFocus = GetFocus() == edit;
  DestroyWindow(edit);
  if (hadFocus && grid.list != nullptr) SetFocus(grid.list);
}

void CommitAndCloseCellEditor(EditableGrid& grid) {
  if (grid.editing != 1) return;
  // The owner's handler may close the editor during this call; CloseCellEditor tests the state
  // again and then does nothing.
  CommitCellEditor(grid);
  CloseCellEditor(grid);
}

}  // namespace tw::win32
