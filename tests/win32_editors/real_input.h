// Real input for window tests: keys and clicks through SendInput, as a user
// makes them, and waits with time limits that keep the message queue going.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>

namespace tw::win32::test {

inline void SendKey(WORD virtualKey, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
}

// One key pressed while the modifiers are held down.
inline void Press(WORD virtualKey, std::initializer_list<WORD> modifiers = {}) {
  for (WORD m : modifiers) SendKey(m, false);
  SendKey(virtualKey, false);
  SendKey(virtualKey, true);
  for (WORD m : modifiers) SendKey(m, true);
}

// Characters as a keyboard layout or input method would deliver them.
inline void TypeCharacters(const std::wstring& text) {
  for (wchar_t c : text) {
    INPUT input[2]{};
    for (INPUT& i : input) {
      i.type = INPUT_KEYBOARD;
      i.ki.wScan = static_cast<WORD>(c);
      i.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof input[0]);
  }
}

// A left click at a point of the screen.
inline void ClickAt(POINT screen) {
  SetCursorPos(screen.x, screen.y);
  INPUT input[2]{};
  input[0].type = input[1].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, input, sizeof input[0]);
}

inline POINT CentreOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Handles this thread's messages until `done` or the time is up; answers
// `done` as it stands then.  Dialog keys go through the dialog manager, as
// in the program's own loop.
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      HWND root = GetAncestor(message.hwnd, GA_ROOT);
      if (root != nullptr && IsDialogMessageW(root, &message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// For a second thread while the first runs a modal window: waits, without
// handling messages, until `done` or the time is up.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The visible top-level window of this process with the title, or null;
// another program's windows on the same desktop do not count.
inline HWND ShownWindow(const wchar_t* title) {
  for (HWND window = FindWindowExW(nullptr, nullptr, nullptr, title); window != nullptr;
       window = FindWindowExW(nullptr, window, nullptr, title)) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(window)) return window;
  }
  return nullptr;
}

// For a second thread: waits until the window is in front and has stopped
// moving (a window manager may still place it after it shows), so that a
// click lands where its controls are.
inline bool WaitUntilSettled(HWND window) {
  RECT last{};
  int still = 0;
  return WaitUntil([&] {
    RECT now{};
    if (GetForegroundWindow() != window || !GetWindowRect(window, &now)) return false;
    still = EqualRect(&now, &last) ? still + 1 : 0;
    last = now;
    return still >= 5;
  });
}

}  // namespace tw::win32::test
