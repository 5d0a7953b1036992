/*
 * Opens two kinds of box over an owner window. CentredMessageBox leaves the owner in a static and
 * sets a hook on its thread; while MessageBoxW runs, the hook centres the box through
 * CentreOnWindow and removes itself. ShowCentredNotice builds a modeless dialog instead: an empty
 * hidden template, the text measured, the controls made to fit, the frame sized, and then the box
 * centred and shown.
 */
#include "win32/message_boxes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "win32/editors/wide_text.h"

namespace tw::win32 {
namespace {

// The owner of the box being opened and the hook that will centre it.
HWND centringOwner = nullptr;
HHOOK centringHook = nullptr;

// Called from within MessageBoxW, with the handle of the window about to be activated in wParam.
// Unhooking at the first activation keeps later windows of the thread where they are; the 0
// returned lets the activation go on.
LRESULT CALLBACK CentreBoxHook(int code, WPARAM wParam, LPARAM) {
  if (code == HCBT_ACTIVATE) {
    if (centringOwner != nullptr) CentreOnWindow(reinterpret_cast<HWND>(wParam), centringOwner);
    ::UnhookWindowsHookEx(centringHook);
    centringHook = nullptr;
  }
  return 0;
}

// For example, 5 gives 2 (from 2.5) and 7 gives 4 (from 3.5).
int Half(LONG twice) { return static_cast<int>(std::nearbyint(twice / 2.0)); }  // a half to the even neighbour

}  // namespace

HICON ProgramIcon(int size) {
  return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), L"AICO", IMAGE_ICON, size, size, LR_SHARED));
}

void CentreOnWindow(HWND window, HWND reference) {
  ::SendMessageW(window, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(ProgramIcon(::GetSystemMetrics(SM_CXSMICON))));
  ::SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(ProgramIcon(::GetSystemMetrics(SM_CXICON))));
  // The icons are already set here, so a window with neither reference nor owner still gets them
  // and just keeps its position.
  if (reference == nullptr) reference = ::GetWindow(window, GW_OWNER);
  if (reference == nullptr) return;
  RECT r, w;
  ::GetWindowRect(reference, &r);
  ::GetWindowRect(window, &w);
  // Twice the reference's centre less the window's width, halved: a reference from 100 to 500 and
  // a window 200 wide give (600 - 200) / 2 = 200, so the window spans 200 to 400.
  const int x = Half(r.left + r.right - w.right + w.left);
  const int y = Half(r.top + r.bottom - w.bottom + w.top);
  ::SetWindowPos(window, HWND_TOP, x, y, 0, 0, SWP_NOSIZE);
}

const std::wstring& Caption() {
  static const std::wstring caption = WideFromUtf8(kBoxCaption);
  return caption;
}

std::wstring BoxText(const BoxLines& lines) { return WideFromUtf8(JoinBoxLines(lines)); }

int CentredMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) {
  centringOwner = owner;
  // A hook left from a box that was never activated is used again; installing a second would
  // overwrite the only handle to the first.
  if (centringHook == nullptr) {
    centringHook = ::SetWindowsHookExW(WH_CBT, CentreBoxHook, nullptr, ::GetCurrentThreadId());
  }
  return ::MessageBoxW(owner, text.c_str(), caption.c_str(), type);
}

int ProgramBox(HWND owner, const BoxLines& lines, UINT type) {
  return CentredMessageBox(owner, BoxText(lines), Caption(), type);
}

// ------------------------------------------------------------------ notice

namespace {

constexpr int kNoticeTextId = 0xFFFF;
constexpr int kMargin = 12;

// The box is modeless, so it ends with DestroyWindow, not EndDialog. The dialog manager reports
// Escape as IDCANCEL.
INT_PTR CALLBACK NoticeProc(HWND box, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) ::DestroyWindow(box);
      return TRUE;
    case WM_CLOSE:
      ::DestroyWindow(box);
      return TRUE;
    default:
      return FALSE;
  }
}

// An empty dialog template with the system's message font; the controls are
// made in pixels once the text has been measured.
std::vector<WORD> NoticeTemplate() {
  // DLGTEMPLATE's 18 bytes are 9 words; the three zero words after them stand for menu, class and
  // title. The style lacks WS_VISIBLE, so the box stays hidden until ShowCentredNotice has
  // finished it.
  std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD) + 3, 0);
  auto* t = reinterpret_cast<DLGTEMPLATE*>(words.data());
  t->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_NOFAILCREATE;
  return words;  // no menu, the default class, an empty title
}

}  // namespace

HWND ShowCentredNotice(HWND owner, const BoxLines& lines, UINT type) {
  const std::wstring text = BoxText(lines);
  std::vector<WORD> dialog = NoticeTemplate();
  HWND box = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), reinterpret_cast<DLGTEMPLATE*>(dialog.data()),
                                          owner, NoticeProc, 0);
  if (box == nullptr) return nullptr;
  ::SetWindowTextW(box, Caption().c_str());

  static HFONT font = [] {  // the system's message font, made once for the process
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return ::CreateFontIndirectW(&metrics.lfMessageFont);
  }();

  // The text as a standard box lays it out: the CR of the program's lines
  // becomes a line break of the label.
  std::wstring shown;
  for (wchar_t c : text) {
    if (c == L'\r') shown += L"\r\n";
    else shown += c;
  }
  HDC dc = ::GetDC(box);
  // The label gets this same font below; measured in another one, the text could wrap differently
  // and not fit.
  HGDIOBJ old = ::SelectObject(dc, font);
  RECT measured{0, 0, 480, 0};
  ::DrawTextW(dc, shown.c_str(), -1, &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  ::SelectObject(dc, old);
  ::ReleaseDC(box, dc);

  const int icon = ::GetSystemMetrics(SM_CXICON);
  const int textLeft = kMargin + icon + kMargin;
  const int textWidth = std::max<int>(measured.right, 160);
  const int textHeight = std::max<int>(measured.bottom, icon);
  const int buttonWidth = 88, buttonHeight = 26;
  // With a 32 pixel icon and text of 300 by 40, textLeft is 56, the client area 56 + 300 + 12 =
  // 368 by 12 + 40 + 12 + 26 + 12 = 102, and the button lands at 268, 64.
  const int clientWidth = textLeft + textWidth + kMargin;
  const int clientHeight = kMargin + textHeight + kMargin + buttonHeight + kMargin;

  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  HWND iconControl = ::CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON, kMargin, kMargin, icon,
                                       icon, box, nullptr, instance, nullptr);
  const wchar_t* iconName = (type & MB_ICONMASK) == MB_ICONWARNING ? IDI_WARNING : IDI_INFORMATION;
  ::SendMessageW(iconControl, STM_SETICON, reinterpret_cast<WPARAM>(::LoadIconW(nullptr, iconName)), 0);
  // SS_NOPREFIX matches DT_NOPREFIX above, so an ampersand is drawn as it was measured. For a
  // child window the menu argument carries the control id.
  HWND label = ::CreateWindowExW(0, L"STATIC", shown.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, textLeft,
                                 kMargin, textWidth, textHeight, box,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kNoticeTextId)), instance, nullptr);
  HWND ok = ::CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                              clientWidth - kMargin - buttonWidth, clientHeight - kMargin - buttonHeight, buttonWidth,
                              buttonHeight, box, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), instance, nullptr);
  for (HWND control : {label, ok}) ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  // Adding the frame can push left and top below zero, hence the differences as outer size. The
  // size must be set before CentreOnWindow, which reads the window's rectangle.
  RECT outer{0, 0, clientWidth, clientHeight};
  ::AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongPtrW(box, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongPtrW(box, GWL_EXSTYLE)));
  ::SetWindowPos(box, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER);
  CentreOnWindow(box, owner);
  ::MessageBeep(type & MB_ICONMASK);
  ::ShowWindow(box, SW_SHOW);
  ::SetFocus(ok);
  return box;
}

}  // namespace tw::win32
