// The keys of the editable grid and of its large cell editor, as tables:
// which key, with which modifiers, does what.  Each window maps its own key
// codes to GridKey and looks the action up here.
//
// In the table itself (no cell editor open) and in the cell editor, a key
// either triggers a grid action (and is consumed), is consumed without
// effect (Home and End on the table), or is passed on to the widget.  Plain
// data, any thread.
#pragma once

#include <optional>
#include <span>

namespace tw {

enum class GridKey { F2, Escape, Enter, Tab, Up, Down, PageUp, PageDown, Home, End, Insert, Delete, Left, Right, A, S };

struct KeyModifiers {
  bool control = false;
  bool shift = false;
  bool operator==(const KeyModifiers&) const = default;
};

// The actions the grid's keys trigger.
enum class GridActionKind {
  NextRow,
  PrevRow,
  NextColumn,
  PrevColumn,
  PageDown,
  PageUp,
  FirstColumn,
  LastColumn,
  Cancel,
  LargeEditor,
  InsertRow,
  DeleteRow,
};

// What a key does where it was pressed.
struct GridKeyEffect {
  bool consumed = false;                 // false: the widget gets the key
  std::optional<GridActionKind> action;  // none when consumed without effect
  bool operator==(const GridKeyEffect&) const = default;
};

GridKeyEffect TableKeyEffect(GridKey key, KeyModifiers modifiers);
GridKeyEffect CellEditorKeyEffect(GridKey key, KeyModifiers modifiers);


// One row of a table: the key, whether Control and Shift must be down (none:
// either way), and what it does.
struct GridKeyBinding {
  GridKey key;
  std::optional<bool> control;
  std::optional<bool> shift;
  GridKeyEffect effect;
};

std::span<const GridKeyBinding> TableKeyBindings();
std::span<const GridKeyBinding> CellEditorKeyBindings();

// The large cell editor's keys: Save clicks "OK", Cancel clicks "Cancel",
// InsertTab puts a tab at the caret (replacing the selection, undoably).
enum class LargeEditorAction { Save, Cancel, SelectAll, InsertTab };

struct LargeEditorKeyBinding {
  GridKey key;
  std::optional<bool> control;  // none: either way; Shift never matters
  LargeEditorAction action;
};

std::span<const LargeEditorKeyBinding> LargeEditorKeyBindings();

// None: the key is passed on to the box.
std::optional<LargeEditorAction> LargeEditorKeyAction(GridKey key, KeyModifiers modifiers);

}  // namespace tw
