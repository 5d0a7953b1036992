// Dialog templates built in memory, so the editors' dialogs run modally
// through the dialog manager (owner disabled, keyboard navigation) without
// a resource script.  Places and sizes are in dialog units of the font.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tw::win32 {

// The dialog font of every secondary dialog.
inline constexpr wchar_t kDialogFont[] = L"MS Sans Serif";
inline constexpr WORD kDialogFontPoints = 8;

struct DialogItem {
  WORD classAtom;  // 0x0080 button, 0x0081 edit, 0x0082 static
  std::wstring text;
  WORD id;
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;
};

// DS_SETFONT is added to `style`.
std::vector<WORD> DialogTemplate(DWORD style, DWORD exStyle, short x, short y, short cx, short cy,
                                 const std::wstring& title, const std::vector<DialogItem>& items);

inline constexpr WORD kButtonClass = 0x0080;
inline constexpr WORD kEditClass = 0x0081;
inline constexpr WORD kStaticClass = 0x0082;

// Gives a window's outer frame the size that leaves it a client area of
// width x height pixels, keeping its place.
void SetClientSize(HWND window, int width, int height);

// Makes a child control in pixels, with its dialog's font.
HWND AddControl(HWND dialog, const wchar_t* windowClass, const std::wstring& text, int id, DWORD style, DWORD exStyle,
                int x, int y, int width, int height);

}  // namespace tw::win32
