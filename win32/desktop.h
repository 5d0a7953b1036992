// What the window asks of the desktop: the open-file dialog, the text editor
// on a language file, and the shell's "open" on a web address or a file.
// Each says whether the desktop did it, so the caller can tell the user.
// Window's thread only.
#pragma once

#include <windows.h>

#include <string>

namespace tw::win32 {

// The "Select raw gamebook" dialog: one "Text file" filter (*.txt), the
// chosen file must exist, the current folder is left as it was.  Empty when
// cancelled.
std::wstring ChooseRawGamebook(HWND owner, const std::wstring& startFolder);

// Starts "notepad" on the file, without waiting for it.
bool OpenInTextEditor(const std::wstring& path);

// The shell's "open" verb on an address or a file, in a normal window.
bool OpenWithShell(HWND owner, const std::wstring& target);

}  // namespace tw::win32
