// The main window's remembered screen position, in the placement file
// (settings/settings_locations.h names it).  Window's thread only.
#pragma once

#include <windows.h>

#include <string>

namespace tw::win32 {

// Writes the outer top-left corner unless the window is minimised; the
// folder is made when missing.  False when the file could not be written.
bool SaveWindowPlacement(HWND window, const std::string& path);

// Moves the window there, size and Z-order kept, when the file exists.
void RestoreWindowPlacement(HWND window, const std::string& path);

}  // namespace tw::win32
