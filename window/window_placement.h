// The main window's remembered screen position, as the Qt window keeps it:
// the placement file itself is window_core/placement_file.h; this moves the
// widget.
//
// On a desktop that does not let programs place their windows (Wayland) the
// position is neither saved nor restored.  Main thread only.
#pragma once

#include <QPoint>
#include <QWidget>
#include <string>

namespace tw::ui {

bool PlacementSupported();

// Writes the outer top-left corner (the folder made when missing); true
// when there is nothing to write, false when the file could not be written.
bool SaveWindowPlacement(QPoint topLeft, const std::string& path);

// Moves the window to the remembered position, when there is one.
void RestoreWindowPlacement(QWidget& window, const std::string& path);

}  // namespace tw::ui
