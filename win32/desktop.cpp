/*
 * Three independent wrappers over Win32 calls that keep no state between them. Failure comes back
 * as an empty string or false, and no message box is raised here.
 */
#include "win32/desktop.h"

#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#include <vector>

namespace tw::win32 {

std::wstring ChooseRawGamebook(HWND owner, const std::wstring& startFolder) {
  // The dialog writes the chosen path here, and the leading null means no file name is
  // preselected.
  std::vector<wchar_t> file(32768, L'\0');
  // Pairs of label and pattern, ended by an empty string: the literal's own terminator supplies
  // the second closing null.
  static const wchar_t kFilter[] = L"Text file\0*.txt\0";
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = kFilter;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = startFolder.empty() ? nullptr : startFolder.c_str();
  ofn.lpstrTitle = L"Select raw gamebook";
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
  if (!::GetOpenFileNameW(&ofn)) return {};
  return file.data();
}

bool OpenInTextEditor(const std::wstring& path) {
  // The path is one quoted argument: no name can become a second one.
  std::wstring command = L"notepad \"" + path + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, so it gets the string's own mutable buffer,
  // never a literal.
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return false;
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return true;
}

bool OpenWithShell(HWND owner, const std::wstring& target) {
  auto result = reinterpret_cast<INT_PTR>(::ShellExecuteW(owner, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;  // the shell's own rule: 32 and below are errors
}

}  // namespace tw::win32
