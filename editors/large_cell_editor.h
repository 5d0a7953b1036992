// The large cell editor: a modal, resizable dialog titled "F2 - Save" with a
// multi-line box for the current cell of an editable grid, opened by F2 in
// the grid's cell editor.
//
// "OK", F2 and Ctrl+S write the box's text into the cell (every line break as
// CR LF) and send CellChanged, changed or not; "Cancel", Escape and any close
// request leave the cell as it was and send nothing.  Tab inserts a tab.  The
// dialog opens at the owner's client corner with the client size it had when
// it was last closed in this run (200 x 125 dialog units the first time),
// in dialog units of the owner's font; its frame stays within 250 x 200 and
// 3200 x 3200 pixels.  Afterwards the focus is on the grid's table and no
// cell editor is open.  Main thread only.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>

#include "editors/editable_grid.h"

namespace tw::ui {

inline constexpr QSize kLargeEditorFirstSize{200, 125};    // dialog units
inline constexpr QSize kLargeEditorSmallestFrame{250, 200};  // pixels
inline constexpr QSize kLargeEditorLargestFrame{3200, 3200};  // pixels
inline constexpr int kLargeEditorTabUnits = 16;             // dialog units of the box's font

// Opens the dialog on the grid's current cell and returns when it is closed.
void OpenLargeEditor(EditableGrid& grid);

// "courier new" at 9 points (12 pixels), or the closest monospace font present.
QFont LargeEditorFont();

// A cell's text as the box shows it (each CR LF, CR or LF one line break) and
// the box's text as the cell keeps it (each line break CR LF).
QString CellTextToBoxText(const QString& cell);
QString BoxTextToCellText(const QString& box);

}  // namespace tw::ui
