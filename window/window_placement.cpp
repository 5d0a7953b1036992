/*
 * Saves a window's top-left corner to a file and moves a window back there, doing neither on
 * Wayland.
 */
#include "window/window_placement.h"

#include <QGuiApplication>

#include "window_core/placement_file.h"

namespace tw::ui {

// Compares the prefix, so names such as "wayland-egl" match too.
bool PlacementSupported() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

bool SaveWindowPlacement(QPoint topLeft, const std::string& path) {
  if (!PlacementSupported()) return true;
  return SavePlacement(path, {topLeft.x(), topLeft.y()});
}

void RestoreWindowPlacement(QWidget& window, const std::string& path) {
  if (!PlacementSupported()) return;
  if (std::optional<ScreenPoint> place = LoadPlacement(path)) window.move(place->x, place->y);
}

}  // namespace tw::ui
