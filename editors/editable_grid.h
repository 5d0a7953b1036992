// The editable grid: a table widget that the user edits in place from the
// keyboard, one cell at a time.
//
// A single-line editor (the cell editor, object name ID_CELL_EDIT) is laid
// over the current cell; keys move it from cell to cell, insert and delete
// rows, and F2 opens the large cell editor (editors/large_cell_editor.h).
// The grid owns no data: the texts live in the table widget, where the owner
// puts them and reads them back.  The owner hears what happens through its
// event handler and may refuse moves and row changes.
//
// Rows and columns are 1-based in every function and event; 0 means none.
// The owner keeps the EditableGrid record for as long as the table widget
// exists; the grid never allocates or frees it.  The widgets the grid manages
// carry the record's address (see GridOf), trusted only when its signature
// matches.  Main thread only; everything runs inside event handling.
#pragma once

#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "window_core/grid_keys.h"

class QDialog;
class QKeyEvent;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QTableWidget;
class QWidget;

namespace tw::ui {

inline constexpr std::uint32_t kGridSignature = 0xFC1DE973;

enum class GridEvent : std::int32_t {
  ColumnClicked = 0x3993EF95,   // row 0, the clicked header column
  CellClicked = 0x4D0A180A,     // the clicked row (0 below the last row) and column
  QueryMove = 0x757B48B3,       // may (row, column) become current with the editor open?
  CellChanged = 0x2BA518F6,     // an editor has just written a new text into (row, column)
  QueryRowChange = 0x6BB1AB8C,  // may a row be inserted at or deleted from `row`? column 0
  RowInserted = 0x69114DE7,     // an empty row has just been inserted at `row`; column 0
};

// Called as onEvent(owner, listId, event, row, column).  For the two queries a
// nonzero answer allows; the answer to a notification is ignored.
using GridEventHandler = std::function<int(QWidget* owner, const QString& listId, GridEvent event, int row, int column)>;

// The actions the grid's keys trigger, and which key triggers which: the
// tables of window_core/grid_keys.h, which GridKeyOf maps Qt's keys to.
using tw::GridActionKind;

// The key as the tables name it, with its modifiers; none for a key that no
// table names.  Shift+Tab arrives as Backtab and is Tab with Shift.
std::optional<std::pair<GridKey, KeyModifiers>> GridKeyOf(const QKeyEvent& key);

// The object names of the editors' widgets, which stand for their ids.
inline constexpr char kCellEditId[] = "ID_CELL_EDIT";
inline constexpr char kLargeEditId[] = "ID_LARGE_EDIT";
inline constexpr char kLargeOkId[] = "ID_LARGE_OK";
inline constexpr char kLargeCancelId[] = "ID_LARGE_CANCEL";

struct EditableGrid {
  std::uint32_t signature = 0;       // kGridSignature once attached
  QWidget* owner = nullptr;          // the window that holds the table widget
  QString listId;                    // the table widget's object name within the owner
  GridEventHandler onEvent;
  QTableWidget* list = nullptr;
  QObject* listTakeOver = nullptr;   // the event filter that stands in for the table's own handling
  bool editing = false;              // the cell editor exists
  QWidget* editParent = nullptr;     // the table's viewport, where the cell editor lives
  QString editId = QString::fromLatin1(kCellEditId);
  QLineEdit* edit = nullptr;         // the cell editor while it exists
  int row = 0;                       // current cell; 0 = none yet
  int column = 0;
  QRect cellRect;                    // where the cell editor goes, in viewport pixels

  // The large cell editor's part (editors/large_cell_editor.h).
  QDialog* largeDialog = nullptr;    // while it is open
  QString largeEditId = QString::fromLatin1(kLargeEditId);
  QPlainTextEdit* largeEdit = nullptr;
  QString largeOkId = QString::fromLatin1(kLargeOkId);
  QString largeCancelId = QString::fromLatin1(kLargeCancelId);
  int largeX = 0, largeY = 0;        // dialog units from the owner's client corner
  int largeWidth = 0, largeHeight = 0;  // client size in dialog units; 0 = never opened
};

// Makes the owner's table widget named `listId` an editable grid: single
// selection of whole rows, grid lines, tooltips for cut texts, no built-in
// item editing.  Does nothing at all when owner, listId or onEvent is empty,
// or when the owner has no table widget of that name.
void AttachGrid(EditableGrid& grid, QWidget* owner, const QString& listId, GridEventHandler onEvent);

// The record a managed widget carries, or null when it carries none or one
// whose signature does not match.
EditableGrid* GridOf(const QWidget* widget);

// Opens the cell editor on (row, column) of the record, if that cell exists.
void OpenCellEditor(EditableGrid& grid);

// Writes the cell editor's text into its cell when the user changed it, then
// sends CellChanged.  Leaves the editor open.
void CommitCellEditor(EditableGrid& grid);

// Removes the cell editor without writing its text.  When it had the focus,
// the focus goes to the table.
void CloseCellEditor(EditableGrid& grid);

// CommitCellEditor, then CloseCellEditor; nothing when no editor is open.
void CommitAndCloseCellEditor(EditableGrid& grid);

// The whole text of one cell of the owner's table widget named `listId`;
// empty when there is no such widget or cell.
QString ReadCell(QWidget* owner, const QString& listId, int row, int column);

// Writes a cell's text (the item is made when the cell has none).
void WriteCell(QTableWidget* list, int row, int column, const QString& text);

// Runs one action, as its key does.
void GridAction(EditableGrid& grid, GridActionKind action);

}  // namespace tw::ui
