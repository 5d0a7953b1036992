// Balloon tooltips on the main window's controls: one tooltip window for the
// process, made on first use and owned by the first window that asks.
// Window's thread only.
#pragma once

#include <windows.h>

#include <string>

namespace tw::win32 {

// The tooltip window; made on the first call, owned by `owner` (the active
// window when null).  Null when there is no window to own it yet.
HWND GetTooltipWindow(HWND owner);

// Gives the control a tooltip with the text ("|" marks a line break),
// replacing the one it had.  Non-zero when the tool was added.
LRESULT SetTooltip(HWND control, const std::wstring& text);

}  // namespace tw::win32
