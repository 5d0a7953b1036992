// window_probe: drives talewright.exe as a user would and checks what the
// user sees.  It starts the program with the settings folders it is given,
// finds its window, checks the caption, the fixed client area and the place
// of "CREATE GAMEBOOK !", clicks it with the mouse, waits for the summary
// box, reads it, closes it and then closes the window from its system menu.
// Every wait has a time limit; the first failed check ends the probe with
// exit code 1 and says which.
//
//   window_probe PROGRAM TEMP LOCALAPPDATA BOOKCODE [HOLDFILE]
//
// With HOLDFILE the probe writes HOLDFILE.ready once the results are shown
// and the summary closed, and waits until HOLDFILE exists (a screenshot is
// taken meanwhile).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

DWORD programId = 0;
HANDLE programProcess = nullptr;

[[noreturn]] void Fail(const std::wstring& what) {
  std::fwprintf(stderr, L"window probe: %ls\n", what.c_str());
  if (programProcess != nullptr) ::TerminateProcess(programProcess, 3);
  std::exit(1);
}

void Check(bool ok, const std::wstring& what) {
  if (!ok) Fail(what);
}

std::wstring Text(HWND window) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = L"";
  ::GetClassNameW(window, name, 64);
  return name;
}

// Waits until `found` gives a window, pumping nothing: the program is another process.
template <typename Find>
HWND WaitFor(Find found, DWORD milliseconds, const std::wstring& what) {
  const ULONGLONG end = ::GetTickCount64() + milliseconds;
  for (;;) {
    if (HWND w = found()) return w;
    if (::GetTickCount64() > end) Fail(L"timed out waiting for " + what);
    if (::WaitForSingleObject(programProcess, 50) == WAIT_OBJECT_0) Fail(L"the program ended while waiting for " + what);
  }
}

struct Search {
  const wchar_t* className;  // null: any
  const wchar_t* caption;
  HWND owner;                // null: any
  HWND found = nullptr;
};

BOOL CALLBACK Visit(HWND window, LPARAM lParam) {
  auto* s = reinterpret_cast<Search*>(lParam);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(window, &pid);
  if (pid != programId || !::IsWindowVisible(window)) return TRUE;
  if (s->className != nullptr && ClassOf(window) != s->className) return TRUE;
  if (Text(window) != s->caption) return TRUE;
  if (s->owner != nullptr && ::GetWindow(window, GW_OWNER) != s->owner) return TRUE;
  s->found = window;
  return FALSE;
}

HWND FindProgramWindow(const wchar_t* className, const wchar_t* caption, HWND owner) {
  Search s{className, caption, owner};
  ::EnumWindows(Visit, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

RECT ClientRectOf(HWND control, HWND window) {
  RECT r;
  ::GetWindowRect(control, &r);
  ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The program's environment: the probe's own, with the settings folders replaced.
std::vector<wchar_t> Environment(const std::wstring& temp, const std::wstring& localAppData) {
  std::vector<wchar_t> block;
  auto add = [&block](const std::wstring& entry) {
    block.insert(block.end(), entry.begin(), entry.end());
    block.push_back(L'\0');
  };
  wchar_t* all = ::GetEnvironmentStringsW();
  for (const wchar_t* e = all; *e; e += wcslen(e) + 1) {
    std::wstring entry = e;
    std::wstring name = entry.substr(0, entry.find(L'='));
    if (_wcsicmp(name.c_str(), L"TEMP") == 0 || _wcsicmp(name.c_str(), L"TMP") == 0 ||
        _wcsicmp(name.c_str(), L"LOCALAPPDATA") == 0) {
      continue;
    }
    add(entry);
  }
  ::FreeEnvironmentStringsW(all);
  add(L"TEMP=" + temp);
  add(L"TMP=" + temp);
  add(L"LOCALAPPDATA=" + localAppData);
  block.push_back(L'\0');
  return block;
}

void Click(POINT screen) {
  ::SetCursorPos(screen.x, screen.y);
  INPUT input[2] = {};
  for (INPUT& i : input) i.type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  ::SendInput(2, input, sizeof(INPUT));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 5) Fail(L"usage: window_probe PROGRAM TEMP LOCALAPPDATA BOOKCODE [HOLDFILE]");
  const std::wstring program = argv[1], temp = argv[2], localAppData = argv[3], bookCode = argv[4];
  const std::wstring hold = argc > 5 ? argv[5] : L"";

  std::vector<wchar_t> environment = Environment(temp, localAppData);
  std::wstring command = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  Check(::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                         environment.data(), temp.c_str(), &startup, &process) != 0,
        L"the program could not be started");
  programId = process.dwProcessId;
  programProcess = process.hProcess;

  // The window, its caption and its fixed client area.
  HWND window = WaitFor([] { return FindProgramWindow(L"#32770", L"Talewright v0.3", nullptr); }, 30000,
                        L"the window \"Talewright v0.3\"");
  RECT client;
  ::GetClientRect(window, &client);
  Check(client.right == 658 && client.bottom == 376,
        L"the client area is " + std::to_wstring(client.right) + L" x " + std::to_wstring(client.bottom));
  const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
  Check((style & WS_THICKFRAME) == 0 && (style & WS_MAXIMIZEBOX) == 0, L"the window can be resized or maximised");
  Check((style & WS_MINIMIZEBOX) != 0 && (style & WS_SYSMENU) != 0, L"the window lacks its minimise box or system menu");

  // "CREATE GAMEBOOK !" where the layout puts it, enabled by the remembered book.
  HWND create = ::GetDlgItem(window, 1017);
  Check(create != nullptr && Text(create) == L"CREATE GAMEBOOK !", L"no button \"CREATE GAMEBOOK !\" (1017)");
  const RECT at = ClientRectOf(create, window);
  Check(at.left == 8 && at.top == 309 && at.right - at.left == 376 && at.bottom - at.top == 40,
        L"\"CREATE GAMEBOOK !\" is not at 8, 309, 376 x 40");
  WaitFor([create] { return ::IsWindowEnabled(create) ? create : nullptr; }, 10000, L"CREATE to be enabled");
  Check(Text(::GetDlgItem(window, 1018)) == L"Ready", L"the status line does not say Ready");

  // A click in the middle of the button, as the mouse gives it, once the
  // window is the one in front; a click the window manager swallowed while
  // it was still placing the window is given again.
  WaitFor([window] {
    ::SetForegroundWindow(window);
    return ::GetForegroundWindow() == window ? window : nullptr;
  }, 20000, L"the window to come to the front");
  POINT middle{at.left + 188, at.top + 20};
  ::ClientToScreen(window, &middle);
  ULONGLONG nextClick = 0;
  WaitFor([&] {
    if (!::IsWindowEnabled(create)) return create;  // the conversion runs
    if (::GetTickCount64() >= nextClick) {
      Click(middle);
      nextClick = ::GetTickCount64() + 2000;
    }
    return static_cast<HWND>(nullptr);
  }, 20000, L"the click on CREATE to start the conversion");

  // The summary, owned by the window and leaving it free.
  HWND summary = WaitFor([window] { return FindProgramWindow(L"#32770", L"Talewright", window); }, 60000,
                         L"the summary box \"Talewright\"");
  const std::wstring said = Text(::GetDlgItem(summary, 0xFFFF));
  std::fwprintf(stdout, L"window probe: the summary says:\n%ls\n", said.c_str());
  const std::wstring headline = L"Gamebook \"" + bookCode + L".LDV\" has been created !";
  Check(said.compare(0, headline.size(), headline) == 0, L"the summary does not begin with " + headline);
  Check(::IsWindowEnabled(window) != 0, L"the summary box holds the window");
  Check(Text(::GetDlgItem(window, 1018)) == L"Ready", L"the status line does not say Ready after the conversion");

  ::PostMessageW(summary, WM_COMMAND, IDOK, 0);
  WaitFor([summary, window] { return ::IsWindow(summary) ? nullptr : window; }, 10000, L"the summary box to close");
  if (!hold.empty()) {
    HANDLE ready = ::CreateFileW((hold + L".ready").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ::CloseHandle(ready);
    WaitFor([&hold, window] { return ::GetFileAttributesW(hold.c_str()) != INVALID_FILE_ATTRIBUTES ? window : nullptr; },
            60000, L"the screenshot");
  }


  // Closed from its system menu, as the close button does.
  ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  if (::WaitForSingleObject(programProcess, 20000) != WAIT_OBJECT_0) Fail(L"the program did not end after the close");
  DWORD code = 1;
  ::GetExitCodeProcess(programProcess, &code);
  Check(code == 0, L"the program ended with exit code " + std::to_wstring(code));
  std::fwprintf(stdout, L"window probe: the window passed every check\n");
  return 0;
}
