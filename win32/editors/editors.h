// The Windows window's editors, in plain Win32: the editable grid laid over a
// list view in report view, its large cell editor, the help window and the
// "New language" dialog.
//
// The grid owns no data: the cell texts live in the list view, where the
// owner puts them and reads them back.  The owner keeps the EditableGrid
// record for as long as the list view exists; the grid never allocates or
// frees it.  Every window the grid manages carries the record's address as
// its user value (GWLP_USERDATA), trusted only when its first word is
// kGridSignature.  Rows and columns are 1-based in every function and event;
// 0 means none.
//
// No editor takes a character that has no Windows-1252 form: a typed or
// pasted one is refused as a whole, with a balloon saying which.
//
// The centring of secondary windows and the program's message boxes are the
// main window's services; it hands them over once with SetEditorServices.
// Without them, windows open where the system puts them and boxes are plain
// message boxes owned by their window.
//
// Main thread only; every secondary window is modal and returns when closed.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "settings/settings_locations.h"
#include "window_core/grid_keys.h"

namespace tw::win32 {

inline constexpr std::uint32_t kGridSignature = 0xFC1DE973;

inline constexpr int ID_CELL_EDIT = 2001;
inline constexpr int ID_LARGE_EDIT = 3001;
inline constexpr int ID_LARGE_OK = 3002;
inline constexpr int ID_LARGE_CANCEL = 3003;
inline constexpr int ID_HELP_TEXT = 1000;
inline constexpr int ID_NEW_CODE = 1019;

// The events a grid sends to its owner's handler.
inline constexpr std::int32_t GRID_COLUMN_CLICKED = 0x3993EF95;    // row 0, the clicked header column
inline constexpr std::int32_t GRID_CELL_CLICKED = 0x4D0A180A;      // clicked row (0 below the last) and column
inline constexpr std::int32_t GRID_QUERY_MOVE = 0x757B48B3;        // may (row, column) become current, editor open?
inline constexpr std::int32_t GRID_CELL_CHANGED = 0x2BA518F6;      // an editor has just written (row, column)
inline constexpr std::int32_t GRID_QUERY_ROW_CHANGE = 0x6BB1AB8C;  // may a row be inserted at / deleted from row?
inline constexpr std::int32_t GRID_ROW_INSERTED = 0x69114DE7;      // an empty row has just been inserted at row

// Called as onEvent(owner, listId, event, row, column).  For the two queries a
// nonzero answer allows; the answer to a notification is ignored.
using GridEventHandler = std::int32_t (*)(HWND owner, std::int32_t listId, std::int32_t event, std::int32_t row,
                                          std::int32_t column);

struct EditableGrid {
  std::uint32_t signature = 0;  // kGridSignature once attached; must stay the first field
  HWND owner = nullptr;         // the dialog that holds the list view
  std::int32_t listId = 0;
  GridEventHandler onEvent = nullptr;
  HWND list = nullptr;
  WNDPROC listOriginalProc = nullptr;
  std::uint8_t editing = 0;     // 1 while the cell editor exists
  HWND editParent = nullptr;    // always the list view
  std::int32_t editId = ID_CELL_EDIT;
  HWND edit = nullptr;
  WNDPROC editOriginalProc = nullptr;
  std::int32_t row = 0;         // current cell; 0 = none yet
  std::int32_t column = 0;
  RECT cellRect{};              // where the cell editor goes, in the list view's client pixels

  // The large cell editor's part.
  HWND largeDialog = nullptr;   // while it is open
  std::int32_t largeEditId = ID_LARGE_EDIT;
  HWND largeEdit = nullptr;
  WNDPROC largeEditOriginalProc = nullptr;
  std::int32_t largeOkId = ID_LARGE_OK;
  std::int32_t largeCancelId = ID_LARGE_CANCEL;
  std::int32_t largeX = 0, largeY = 0;            // dialog units from the owner's client corner
  std::int32_t largeWidth = 0, largeHeight = 0;   // client size in dialog units; 0 = never opened
};

// The actions the grid's keys trigger (window_core/grid_keys.h).
using GridActionKind = tw::GridActionKind;

// Takes over the owner's list view `listId`: single selection, report view,
// grid lines, full-row selection, info tips, double buffering.  Does nothing
// at all when owner, listId or onEvent is zero, or when there is no such
// control.
void AttachGrid(EditableGrid& grid, HWND owner, std::int32_t listId, GridEventHandler onEvent);

struct NotifyOutcome {
  bool handled = false;
  LRESULT result = 0;
};

// The owner's dialog procedure calls this for every message before its own
// handling; when handled, it returns the result at once (for a dialog
// procedure: SetWindowLongPtrW(DWLP_MSGRESULT, result) and TRUE).
NotifyOutcome GridHandleNotify(HWND owner, UINT message, WPARAM wParam, LPARAM lParam);

// The record a managed window carries, or null when none or a foreign one.
EditableGrid* GridOf(HWND window);

void OpenCellEditor(EditableGrid& grid);    // on (row, column), if that cell exists
void CommitCellEditor(EditableGrid& grid);  // writes a changed text and sends GRID_CELL_CHANGED; stays open
void CloseCellEditor(EditableGrid& grid);   // without writing
void CommitAndCloseCellEditor(EditableGrid& grid);

// The whole text of one cell, whatever its length; empty when there is no
// such control or cell.
std::wstring ReadCell(HWND owner, std::int32_t listId, std::int32_t row, std::int32_t column);

// Runs one action, as its key does.
void GridAction(EditableGrid& grid, GridActionKind action);

// The large cell editor ("F2 - Save") on the grid's current cell; returns
// once it is closed, with the focus on the list view and no cell editor open.
void OpenLargeEditor(EditableGrid& grid);

// The help window, modal over `owner`, titled baseName + " Help" (the
// executable's base name as SettingsLocations holds it), centred on the
// owner.
void ShowHelp(HWND owner, const std::string& baseName);

// The "New language" dialog, modal over `owner`: asks for a two-letter code,
// checks it and creates the language file from the English one.  Returns the
// new code, or "" when the user cancelled.
std::string RunNewLanguageDialog(HWND owner, const SettingsLocations& locations);

// What the editors borrow from the main window.
struct EditorServices {
  // Gives `window` the program icon and centres it over `reference`.
  std::function<void(HWND window, HWND reference)> centre;
  // Shows a message box owned by and centred on `owner`; returns the button id.
  std::function<int(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type)> messageBox;
};

// Kept for every later use.
void SetEditorServices(EditorServices services);

}  // namespace tw::win32
