// The large cell editor: a modal, resizable "F2 - Save" dialog with a
// multi-line box on the grid's current cell.  Its client size carries over
// from one opening to the next; it always opens at the owner's client corner.
#include <windows.h>

#include "win32/editors/book_characters.h"
#include "win32/editors/dialog_template.h"
#include "win32/editors/editors.h"
#include "win32/editors/grid_internal.h"
#include "win32/editors/key_codes.h"
#include "text/outside_book.h"

namespace tw::win32 {
namespace {

constexpr short kFirstWidth = 200, kFirstHeight = 125;  // dialog units
constexpr short kButtonWidth = 42, kButtonHeight = 14;
constexpr int kSmallestFrameWidth = 250, kSmallestFrameHeight = 200;  // pixels
constexpr int kLargestFrame = 3200;
constexpr int kTabStopUnits = 16;
constexpr int kBoxFontPoints = 9;

// One editor is open at a time: it is modal.
HFONT boxFont = nullptr;
// Set while the dialog is inactive, so that its return can put the focus back on the same control.
HWND focusWhenDeactivated = nullptr;

EditableGrid* RecordOf(HWND window) {
  auto* grid = reinterpret_cast<EditableGrid*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return grid != nullptr && grid->signature == kGridSignature ? grid : nullptr;
}

// Pressing the button sends WM_COMMAND to LargeEditorProc, so keys and mouse share one path.
// EndDialog only marks the dialog for closing, so the box still exists when BoxProc gets control
// back.
void Click(EditableGrid& grid, int id) { SendMessageW(GetDlgItem(grid.largeDialog, id), BM_CLICK, 0, 0); }

LRESULT CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  EditableGrid* grid = RecordOf(box);
  if (grid == nullptr) return DefWindowProcW(box, message, wParam, lParam);
  WNDPROC original = grid->largeEditOriginalProc;
  switch (message) {
    case WM_GETDLGCODE:
      return EditorDialogCode(CallWindowProcW(original, box, message, wParam, lParam));
    case WM_KEYDOWN: {
      std::optional<GridKey> key = GridKeyOf(wParam);
      std::optional<LargeEditorAction> action = key ? LargeEditorKeyAction(*key, HeldModifiers()) : std::nullopt;
      // Keys without an action go on to the edit control as usual.
      if (!action) break;
      switch (*action) {
        case LargeEditorAction::Save: Click(*grid, grid->largeOkId); return 0;
        case LargeEditorAction::Cancel: Click(*grid, grid->largeCancelId); return 0;
        case LargeEditorAction::SelectAll: SendMessageW(box, EM_SETSEL, 0, -1); return 0;
        case LargeEditorAction::InsertTab:
          // Here, since the edit control itself would move the focus on.
          SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\t"));
          return 0;
      }
      break;
    }
    case WM_CHAR:
      // The characters of Tab, Ctrl+A and Ctrl+S, whose keys have acted.
      if (wParam == VK_TAB || wParam == 0x01 || wParam == 0x13) return 0;
      if (RefuseOutsideBookInput(box, message, wParam)) return 0;
      break;
    case WM_PASTE:
      if (RefuseOutsideBookInput(box, message, wParam)) return 0;
      break;
    default:
      break;
  }
  return CallWindowProcW(original, box, message, wParam, lParam);
}

struct Units {
  int x, y;  // pixels of 4 horizontal and 8 vertical dialog units
};

// The rectangle of 4 by 8 units comes back in pixels and serves as the scale for Place and LayOut.
// The floor of 1 keeps LayOut from dividing by zero.
Units UnitsOf(HWND dialog) {
  RECT r{0, 0, 4, 8};
  MapDialogRect(dialog, &r);
  return {r.right > 0 ? r.right : 1, r.bottom > 0 ? r.bottom : 1};
}

// With a scale of 6 by 13 pixels, a button of 42 by 14 units becomes 42 * 6 / 4 = 63 by 14 * 13 /
// 8 = 22.75, which MulDiv rounds to 23.
void Place(HWND control, Units units, int x, int y, int cx, int cy) {
  SetWindowPos(control, nullptr, MulDiv(x, units.x, 4), MulDiv(y, units.y, 8), MulDiv(cx, units.x, 4),
               MulDiv(cy, units.y, 8), SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(control, nullptr, TRUE);
}

// Lays the controls out and keeps the client size for the next opening.
void LayOut(EditableGrid& grid) {
  HWND dialog = grid.largeDialog;
  RECT client{};
  GetClientRect(dialog, &client);
  Units units = UnitsOf(dialog);
  int w = MulDiv(client.right, 4, units.x);
  int h = MulDiv(client.bottom, 8, units.y);
  grid.largeWidth = w;
  grid.largeHeight = h;
  grid.largeX = 0;
  grid.largeY = 0;
  Place(grid.largeEdit, units, 0, 0, w, h > 22 ? h - 22 : 0);
  Place(GetDlgItem(dialog, grid.largeCancelId), units, w - 46, h - 18, kButtonWidth, kButtonHeight);
  Place(GetDlgItem(dialog, grid.largeOkId), units, w - 92, h - 18, kButtonWidth, kButtonHeight);
}

std::wstring BoxText(HWND box) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(box, text.data(), static_cast<int>(text.size()))));
  return text;
}

// A refused text returns before EndDialog, so the dialog stays open with it. Unlike
// CommitCellEditor, this does not ask whether the text was modified: OK on an unchanged text still
// writes the cell and sends the event.
void Save(EditableGrid& grid) {
  std::wstring text = BoxText(grid.largeEdit);
  // The box's guard keeps such characters out; a cell that held one already
  // is not written back with it.
  if (RefuseOutsideBook(grid.largeEdit, text, kCellNotSaved)) return;
  WriteCell(grid.list, grid.row, grid.column, text);
  SendGridEvent(grid, GRID_CELL_CHANGED, grid.row, grid.column);
  EndDialog(grid.largeDialog, IDOK);
}

void Initialise(HWND dialog, EditableGrid& grid) {
  grid.largeDialog = dialog;
  grid.largeEdit = GetDlgItem(dialog, grid.largeEditId);
  SetWindowLongPtrW(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&grid));
  // Set before the procedure is exchanged below, since BoxProc needs the record to find the
  // original procedure.
  SetWindowLongPtrW(grid.largeEdit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&grid));
  SendMessageW(grid.largeEdit, EM_SETLIMITTEXT, 0, 0);
  int tabStop = kTabStopUnits;
  // With a count of 1, the single value is the distance between all tab stops: 16, 32, 48 units
  // and so on.
  SendMessageW(grid.largeEdit, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
  grid.largeEditOriginalProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(grid.largeEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BoxProc)));

  HDC screen = GetDC(dialog);
  // A negative height asks for the size of the characters without the internal leading. At 96
  // pixels per inch, 9 points give -12; at 144 they give -18.
  int height = -MulDiv(kBoxFontPoints, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(dialog, screen);
  // An edit control does not own the font it is given, so the handle is kept here and deleted in
  // WM_DESTROY.
  boxFont = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"courier new");
  SendMessageW(grid.largeEdit, WM_SETFONT, reinterpret_cast<WPARAM>(boxFont), FALSE);
  SetWindowTextW(grid.largeEdit, ReadCell(grid.owner, grid.listId, grid.row, grid.column).c_str());
  // Needs largeDialog and largeEdit in the record. The template gives the controls no useful
  // positions, so this call is what places them.
  LayOut(grid);
  SetForegroundWindow(dialog);
  SetFocus(grid.largeEdit);
}

INT_PTR CALLBACK LargeEditorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    Initialise(dialog, *reinterpret_cast<EditableGrid*>(lParam));
    return FALSE;  // the focus is set
  }
  // Answered before the record is looked up, since Windows can ask for the limits while the dialog
  // is being created and has no record yet.
  if (message == WM_GETMINMAXINFO) {
    auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
    limits.ptMinTrackSize = POINT{kSmallestFrameWidth, kSmallestFrameHeight};
    limits.ptMaxTrackSize = POINT{kLargestFrame, kLargestFrame};
    return TRUE;
  }
  EditableGrid* grid = RecordOf(dialog);
  // Messages that come before WM_INITDIALOG end here, among them an early WM_SIZE, for which
  // LayOut would have no controls in the record.
  if (grid == nullptr) return FALSE;
  switch (message) {
    case WM_NCACTIVATE:
      // Back from another program, the caret is where it was.
      if (wParam == FALSE) {
        focusWhenDeactivated = GetFocus();
      } else if (focusWhenDeactivated != nullptr) {
        SetFocus(focusWhenDeactivated);
        focusWhenDeactivated = nullptr;
      }
      // FALSE leaves the message to the default handling, which redraws the caption as active or
      // inactive.
      return FALSE;
    case WM_SIZE:
      LayOut(*grid);
      return TRUE;
    case WM_COMMAND:
      // BN_CLICKED is 0, so the box's own notifications, such as a change of its text, stop here.
      if (HIWORD(wParam) != BN_CLICKED) return FALSE;
      if (LOWORD(wParam) == grid->largeOkId) {
        Save(*grid);
      } else if (LOWORD(wParam) == grid->largeCancelId || LOWORD(wParam) == IDCANCEL) {
        // A close request from the system counts as Cancel: the cell stays.
        EndDialog(dialog, IDCANCEL);
      }
      return TRUE;
    case WM_DESTROY:
      DeleteObject(boxFont);
      boxFont = nullptr;
      focusWhenDeactivated = nullptr;
      // A dialog gets this message before its child windows are destroyed, so the box still exists
      // and can be given back its own procedure.
      SetWindowLongPtrW(grid->largeEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(grid->largeEditOriginalProc));
      SetWindowLongPtrW(grid->largeEdit, GWLP_USERDATA, 0);
      if (grid->list != nullptr) SetFocus(grid->list);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

void OpenLargeEditor(EditableGrid& grid) {
  // Written before the dialog opens, because Initialise reads its text from the list view and
  // would otherwise show the old one. When GridAction has already closed the cell editor, this
  // does nothing.
  CommitAndCloseCellEditor(grid);
  if (grid.list == nullptr) return;
  // Zero width marks a record that has never opened the dialog. Later openings take the size
  // LayOut stored last, in dialog units as the template expects.
  if (grid.largeWidth == 0) {
    grid.largeX = 0;
    grid.largeY = 0;
    grid.largeWidth = kFirstWidth;
    grid.largeHeight = kFirstHeight;
  }
  // ES_WANTRETURN makes Enter start a new line in the box instead of pressing a button.
  constexpr DWORD kBox = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                         ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL | ES_WANTRETURN;
  constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  // The order of the items is also the Tab order: box, OK, Cancel.
  std::vector<WORD> layout = DialogTemplate(
      WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME, WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT,
      static_cast<short>(grid.largeX), static_cast<short>(grid.largeY), static_cast<short>(grid.largeWidth),
      static_cast<short>(grid.largeHeight), L"F2 - Save",
      {{kEditClass, L"", static_cast<WORD>(grid.largeEditId), kBox, WS_EX_CLIENTEDGE, 0, 0, 0, 0},
       {kButtonClass, L"OK", static_cast<WORD>(grid.largeOkId), kButton, 0, 0, 0, kButtonWidth, kButtonHeight},
       {kButtonClass, L"Cancel", static_cast<WORD>(grid.largeCancelId), kButton, 0, 0, 0, kButtonWidth,
        kButtonHeight}});
  // Returns only when the dialog has closed, so the template and the record stay valid throughout.
  // The last argument reaches WM_INITDIALOG as lParam, which is how Initialise gets the record.
  DialogBoxIndirectParamW(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(grid.list, GWLP_HINSTANCE)),
                          reinterpret_cast<LPCDLGTEMPLATEW>(layout.data()), grid.owner, LargeEditorProc,
                          reinterpret_cast<LPARAM>(&grid));
}

}  // namespace tw::win32
