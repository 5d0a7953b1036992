// The editors' guard against characters that the book file cannot hold
// (those without a Windows-1252 form): a change that would bring one in is
// refused as a whole, typed, composed or pasted, and a balloon at the caret
// names the characters.  Main thread only.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tw::win32 {

// For an edit control's window procedure, before its own handling: true
// when the message is such a change (WM_CHAR, WM_PASTE), which was refused
// and must be consumed.
bool RefuseOutsideBookInput(HWND edit, UINT message, WPARAM wParam);

// When `text` holds such characters, says so in the balloon below the caret
// of `edit`, with `consequence` on a line of its own, and answers true.
bool RefuseOutsideBook(HWND edit, std::wstring_view text, std::string_view consequence);

// The balloon, while it shows (for tests), else null.
HWND RefusalBalloon();

}  // namespace tw::win32
