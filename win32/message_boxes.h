// Message boxes and secondary windows: owned by a window, centred on it and
// showing the program icon.
//
// CentredMessageBox is the platform's standard box, centred by a CBT hook
// of this thread that is installed for the box and removes itself when the
// box is activated.  ShowCentredNotice is the summary's box: it leaves its
// owner free, so the window can be used or closed while it is up (it goes
// with its owner).  Texts put a single CR between lines.  Window's thread
// only, one box opening at a time.
#pragma once

#include <windows.h>

#include <string>

#include "window_core/window_texts.h"

namespace tw::win32 {

// The program's caption, "Talewright".
const std::wstring& Caption();

// The lines of a box joined by the single CR the program writes.
std::wstring BoxText(const BoxLines& lines);

// The button pressed (IDOK, IDYES, IDNO, IDCANCEL, ...), 0 when the box could
// not be shown.
int CentredMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type);

// A centred box of the program: its caption, the lines as its text.
int ProgramBox(HWND owner, const BoxLines& lines, UINT type);

// A box with the program's caption, the icon of `type` (MB_ICONINFORMATION
// or MB_ICONWARNING), the lines and an OK button, owned by `owner` without disabling it.  Returns it;
// it destroys itself on OK, Escape or its close button.  Its text is the
// static control of id 0xFFFF, as in a standard box.
HWND ShowCentredNotice(HWND owner, const BoxLines& lines, UINT type);

// Gives `window` the program icon and centres it on `reference` (its owner
// when null), outer rectangles compared, not clamped to the screen.
void CentreOnWindow(HWND window, HWND reference = nullptr);

// The program icon at the standard size (shared; never destroyed).
HICON ProgramIcon(int size);

}  // namespace tw::win32
