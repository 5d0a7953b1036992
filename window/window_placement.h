// The main window's remembered screen position: a placement file of two
// lines, the outer left and top edges in screen pixels, each written in
// decimal after one blank (or after "-" when negative) and ended by CR LF.
//
// On a desktop that does not let programs place their windows (Wayland) the
// position is neither saved nor restored.  Main thread only.
#pragma once

#include <QPoint>
#include <QWidget>
#include <string>
#include <string_view>

namespace tw::ui {

std::string PlacementFileBytes(QPoint topLeft);

// The two numbers a placement file starts its lines with; 0 for a line that
// is missing or holds no number.
QPoint ParsePlacement(std::string_view bytes);

bool PlacementSupported();

// Writes the position unless the window is minimised; false when the file
// could not be written.
bool SaveWindowPlacement(const QWidget& window, const std::string& path);

// Moves the window to the remembered position, when there is one.
void RestoreWindowPlacement(QWidget& window, const std::string& path);

}  // namespace tw::ui
