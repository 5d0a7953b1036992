// The Windows virtual-key codes of the grid's keys, and the modifiers held
// down while a key message is handled.
#pragma once

#include <windows.h>

#include <optional>

#include "window_core/grid_keys.h"

namespace tw::win32 {

std::optional<GridKey> GridKeyOf(WPARAM virtualKey);
KeyModifiers HeldModifiers();

}  // namespace tw::win32
