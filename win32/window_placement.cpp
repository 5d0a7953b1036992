/*
 * Saves a window's top-left corner to a file and moves a window back to it.
 */
#include "win32/window_placement.h"

#include "window_core/placement_file.h"

namespace tw::win32 {

bool SaveWindowPlacement(HWND window, const std::string& path) {
  // A minimised window's rectangle is not its normal place, so the corner saved earlier stays and
  // this counts as success.
  if (::IsIconic(window)) return true;
  RECT r;
  if (!::GetWindowRect(window, &r)) return false;
  return SavePlacement(path, {r.left, r.top});
}

void RestoreWindowPlacement(HWND window, const std::string& path) {
  if (std::optional<ScreenPoint> at = LoadPlacement(path)) {
    ::SetWindowPos(window, nullptr, at->x, at->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace tw::win32
