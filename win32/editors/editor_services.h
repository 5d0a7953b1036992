// The main window's services as the editors use them, with the plain
// fallbacks for a program that has not handed them over.
#pragma once

#include <windows.h>

#include <string>

namespace tw::win32 {

void CentreOverOwner(HWND window, HWND owner);
int ShowBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type);

}  // namespace tw::win32
