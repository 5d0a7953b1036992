#include "win32/window_placement.h"

#include "settings/settings_locations.h"
#include "text/files.h"
#include "win32/placement_bytes.h"

namespace tw::win {

bool SaveWindowPlacement(HWND window, const std::string& path) {
  if (::IsIconic(window)) return true;
  RECT r;
  if (!::GetWindowRect(window, &r)) return false;
  EnsureFolder(OutputFolder(path));
  return WriteFileAtomically(path, PlacementFileBytes(r.left, r.top));
}

void RestoreWindowPlacement(HWND window, const std::string& path) {
  std::string bytes;
  if (!FileExists(path) || !ReadWholeFile(path, bytes)) return;
  const PlacementPoint at = ParsePlacement(bytes);
  ::SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tw::win
