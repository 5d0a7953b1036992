/*
 * Serialises a dialog description into the Win32 in-memory template layout as a run of 16-bit
 * words, and adds two pixel-based helpers for existing windows. DialogTemplate writes the header,
 * title and font, then one record per item. The order of the pushes is the format itself, so none
 * can be moved.
 */
#include "win32/editors/dialog_template.h"

namespace tw::win32 {
namespace {

// Low word first, as a DWORD lies in memory: 0x00010002 becomes 0x0002, 0x0001.
void Put(std::vector<WORD>& words, DWORD value) {
  words.push_back(LOWORD(value));
  words.push_back(HIWORD(value));
}

void Put(std::vector<WORD>& words, const std::wstring& text) {
  for (wchar_t c : text) words.push_back(static_cast<WORD>(c));
  words.push_back(0);
}

// Each item record must start on a DWORD boundary, counted from the start of the template: 23
// words are padded to 24.
void AlignToDword(std::vector<WORD>& words) {
  if (words.size() % 2 != 0) words.push_back(0);
}

}  // namespace

std::vector<WORD> DialogTemplate(DWORD style, DWORD exStyle, short x, short y, short cx, short cy,
                                 const std::wstring& title, const std::vector<DialogItem>& items) {
  std::vector<WORD> words;
  // The style bit announces the point size and face name after the title; without it they would be
  // read as item data.
  Put(words, style | DS_SETFONT);
  Put(words, exStyle);
  words.push_back(static_cast<WORD>(items.size()));
  for (short value : {x, y, cx, cy}) words.push_back(static_cast<WORD>(value));
  words.push_back(0);  // no menu
  words.push_back(0);  // the dialog class
  Put(words, title);
  words.push_back(kDialogFontPoints);
  Put(words, kDialogFont);
  for (const DialogItem& item : items) {
    AlignToDword(words);
    Put(words, item.style);
    Put(words, item.exStyle);
    for (short value : {item.x, item.y, item.cx, item.cy}) words.push_back(static_cast<WORD>(value));
    words.push_back(item.id);
    // Marks the next word as a predefined class atom instead of the start of a class name.
    words.push_back(0xFFFF);
    words.push_back(item.classAtom);
    Put(words, item.text);
    words.push_back(0);  // no creation data
  }
  return words;
}

void SetClientSize(HWND window, int width, int height) {
  RECT frame{0, 0, width, height};
  // The rectangle grows outwards from the origin, so left and top can turn negative and the size
  // is a difference: 8-pixel borders make a width of 200 run from -8 to 208, or 216.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
  SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND AddControl(HWND dialog, const wchar_t* windowClass, const std::wstring& text, int id, DWORD style, DWORD exStyle,
                int x, int y, int width, int height) {
  HWND control = CreateWindowExW(exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, width,
                                 height, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE)), nullptr);
  // A new control starts with the system font, so the dialog's is passed on; the dialog manager
  // keeps ownership of it.
  if (control != nullptr) SendMessageW(control, WM_SETFONT, SendMessageW(dialog, WM_GETFONT, 0, 0), FALSE);
  return control;
}

}  // namespace tw::win32
