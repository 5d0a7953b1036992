// The Windows virtual-key codes of the grid's keys, and the modifiers held
// down while a key message is handled.
#pragma once

#include <windows.h>

#include <optional>

#include "window_core/grid_keys.h"

namespace tw::win32 {

std::optional<GridKey> GridKeyOf(WPARAM virtualKey);
KeyModifiers HeldModifiers();

// What an editor's box answers to WM_GETDLGCODE, given the edit control's
// own answer: every key, Tab and the arrows named as well (some dialog
// managers look for them by name), and no "select all" when the dialog
// manager gives it the focus back, so a key typed next never replaces the
// whole text.
LRESULT EditorDialogCode(LRESULT editCode);

}  // namespace tw::win32
