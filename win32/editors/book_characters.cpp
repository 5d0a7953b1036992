/*
 * Checks text headed for an edit control and, when a character has no Windows-1252 form, shows a
 * tracking tooltip and has the caller drop the change. RefuseOutsideBookInput turns a message into
 * text, RefuseOutsideBook judges it and composes the explanation, and ShowBalloon places the
 * tooltip and starts the timer that hides it. The balloon and a half-typed character are unlocked
 * statics shared by every edit.
 */
#include "win32/editors/book_characters.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <commctrl.h>

#include "text/codepage.h"
#include "win32/editors/wide_text.h"
#include "text/outside_book.h"
#include "window_core/tooltip_text.h"

namespace tw::win32 {
namespace {

constexpr UINT_PTR kHideTimer = 0x7457;
constexpr UINT kShownMilliseconds = 6000;

struct Balloon {
  HWND window = nullptr;
  TTTOOLINFOW tool{};
  std::wstring text;  // the tool keeps a pointer to it
};

Balloon& TheBalloon() {
  static Balloon balloon;
  return balloon;
}

// The high half of a character typed as two WM_CHAR messages.
wchar_t& PendingHighSurrogate() {
  static wchar_t high = 0;
  return high;
}

void CALLBACK HideAfterAWhile(HWND window, UINT, UINT_PTR, DWORD) {
  // A window timer repeats until it is killed, so the first tick ends it.
  KillTimer(window, kHideTimer);
  Balloon& balloon = TheBalloon();
  if (balloon.window == window) SendMessageW(window, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&balloon.tool));
}

// One tracking balloon for the process, owned by the edit's window; made
// again when that window has gone and taken it along.
HWND BalloonFor(HWND edit) {
  Balloon& balloon = TheBalloon();
  HWND owner = GetAncestor(edit, GA_ROOT);
  if (balloon.window != nullptr && IsWindow(balloon.window) && GetWindow(balloon.window, GW_OWNER) == owner) {
    return balloon.window;
  }
  if (balloon.window != nullptr && IsWindow(balloon.window)) DestroyWindow(balloon.window);
  balloon.window = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                   WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0, 0, owner, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
  if (balloon.window == nullptr) return nullptr;
  SendMessageW(balloon.window, TTM_SETMAXTIPWIDTH, 0, kMaxTooltipWidth);
  balloon.tool = TTTOOLINFOW{};
  balloon.tool.cbSize = sizeof balloon.tool;
  balloon.tool.uFlags = TTF_TRACK | TTF_ABSOLUTE | TTF_IDISHWND;
  balloon.tool.hwnd = owner;
  balloon.tool.uId = reinterpret_cast<UINT_PTR>(owner);
  // A placeholder: ShowBalloon puts the real text in before the balloon is activated.
  balloon.text = L" ";
  balloon.tool.lpszText = balloon.text.data();
  SendMessageW(balloon.window, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&balloon.tool));
  return balloon.window;
}

void ShowBalloon(HWND edit, const std::wstring& text) {
  HWND window = BalloonFor(edit);
  if (window == nullptr) return;
  Balloon& balloon = TheBalloon();
  // Assigning may move the string's buffer, so lpszText is set again before the tooltip next reads
  // the tool.
  balloon.text = text;
  balloon.tool.lpszText = balloon.text.data();
  SendMessageW(window, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&balloon.tool));

  // Below the caret, or below the edit's left corner when it has none.
  POINT at{0, 0};
  // Only the caret's x survives, as y becomes the client area's bottom: a caret at (40, 5) in an
  // edit 20 pixels high gives (40, 20), then turned into screen coordinates.
  if (GetFocus() != edit || !GetCaretPos(&at)) at = POINT{0, 0};
  RECT client{};
  GetClientRect(edit, &client);
  at.y = client.bottom;
  ClientToScreen(edit, &at);
  SendMessageW(window, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
  SendMessageW(window, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&balloon.tool));
  // Setting the same timer id again restarts the countdown: a second refusal after 4 seconds keeps
  // the balloon up until 10 seconds after the first.
  SetTimer(window, kHideTimer, kShownMilliseconds, HideAfterAWhile);
}

std::wstring ClipboardText(HWND edit) {
  std::wstring text;
  // The result is empty when the clipboard holds no Unicode text or cannot be opened.
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(edit)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      // Copied while locked, because the memory stays the clipboard's; the copy ends at the first
      // null.
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace

bool RefuseOutsideBook(HWND edit, std::wstring_view text, std::string_view consequence) {
  std::u32string outside = CharactersWithoutWindows1252Form(CharactersOf(text));
  if (outside.empty()) return false;
  std::string message = OutsideBookMessage(outside);
  if (!consequence.empty()) {
    message += '\n';
    message.append(consequence);
  }
  ShowBalloon(edit, WideFromUtf8(message));
  return true;
}

bool RefuseOutsideBookInput(HWND edit, UINT message, WPARAM wParam) {
  if (message == WM_PASTE) return RefuseOutsideBook(edit, ClipboardText(edit), kTextKeptAsItWas);
  if (message != WM_CHAR) return false;

  auto c = static_cast<wchar_t>(wParam);
  wchar_t& high = PendingHighSurrogate();
  // U+1F600 arrives as 0xD83D, then 0xDE00. The first is consumed without a balloon, and the
  // second is judged together with it as one character.
  if (c >= 0xD800 && c <= 0xDBFF) {  // the first half: judged with the second
    high = c;
    return true;
  }
  std::wstring typed;
  if (c >= 0xDC00 && c <= 0xDFFF && high != 0) typed = {high, c};
  else typed = {c};
  // Cleared after whatever character follows, so a stray first half cannot join a later, unrelated
  // second half.
  high = 0;
  if (c < 0x20) return false;  // controls: Backspace, Ctrl+letters
  return RefuseOutsideBook(edit, typed, kTextKeptAsItWas);
}

HWND RefusalBalloon() {
  HWND window = TheBalloon().window;
  return window != nullptr && IsWindow(window) && IsWindowVisible(window) ? window : nullptr;
}

}  // namespace tw::win32
