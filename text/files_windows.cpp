// The Windows side of text/files.h.  Paths arrive as UTF-8 and every call
// takes their UTF-16 form, so no ANSI code page ever stands between a name
// and its file.  Files are read and written as raw bytes (no text mode), and
// failures are worded as on Linux: the same strerror text after the same
// "cannot ..." phrase.
#include "text/files.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <io.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tw {
namespace fs = std::filesystem;

namespace {

std::wstring Wide(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), n);
  return wide;
}

std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), n, nullptr, nullptr);
  return text;
}

// The errno value closest to a Windows error, for a message worded as on Linux.
int ErrnoOf(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
      return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    default:
      return EIO;
  }
}

void SetError(std::string* error, const std::string& what, DWORD code) {
  if (error) *error = what + ": " + std::strerror(ErrnoOf(code));
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 24));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// A new, empty temporary file beside `path`, opened for writing and shared
// with nobody.  The process id and a counter make the name unique among live
// writers; names that are taken (a file left by a crash) are skipped.
HANDLE CreateTemporaryBeside(const std::string& path, std::wstring& temp) {
  static std::atomic<unsigned> counter{0};
  const auto pid = static_cast<unsigned long>(::GetCurrentProcessId());
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".tmp-%lx-%x", pid, counter.fetch_add(1));
    temp = Wide(path + suffix);
    HANDLE file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

fs::path FilePath(const std::string& path) { return fs::path(Wide(path)); }

std::string PathText(const fs::path& path) { return Utf8(path.native()); }

bool FileExists(const std::string& path) {
  return !path.empty() && ::GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  if (path.empty()) return false;
  // Others may go on reading and writing the file meanwhile, as on Linux.
  HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // Only files on a disk: not a folder, a pipe or a console.
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    ::CloseHandle(file);
    return false;
  }
  std::string data;
  data.reserve((static_cast<std::size_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
  char buffer[1 << 16];
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
      ::CloseHandle(file);
      return false;
    }
    if (n == 0) break;
    data.append(buffer, n);
  }
  ::CloseHandle(file);
  bytes = std::move(data);
  return true;
}

bool StageFile(const std::string& path, std::string_view bytes, StagedFile& staged, std::string* error) {
  std::wstring temp;
  HANDLE file = CreateTemporaryBeside(path, temp);
  if (file == INVALID_HANDLE_VALUE) {
    SetError(error, "cannot create a file in the folder of " + path, ::GetLastError());
    return false;
  }
  bool ok = WriteAll(file, bytes);
  if (!ok) SetError(error, "cannot write " + path, ::GetLastError());
  if (ok && !::FlushFileBuffers(file)) {
    SetError(error, "cannot flush " + path, ::GetLastError());
    ok = false;
  }
  if (!::CloseHandle(file) && ok) {
    SetError(error, "cannot close " + path, ::GetLastError());
    ok = false;
  }
  if (!ok) {
    ::DeleteFileW(temp.c_str());
    return false;
  }
  staged = StagedFile{path, Utf8(temp)};
  return true;
}

bool CommitStagedFile(StagedFile& staged, std::string* error) {
  // rename() will not replace an existing file here; MoveFileExW does, in one
  // step, and returns only once the move is on the disk.
  const std::wstring temp = Wide(staged.temp);
  const bool ok =
      ::MoveFileExW(temp.c_str(), Wide(staged.path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!ok) {
    SetError(error, "cannot replace " + staged.path, ::GetLastError());
    ::DeleteFileW(temp.c_str());
  }
  staged.temp.clear();
  return ok;
}

bool CanReplace(const std::string& path, std::string* error) {
  const std::wstring wide = Wide(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    if (error) *error = "cannot replace " + path + ": it is a folder";
    return false;
  }
  // A rename over the file needs the right to delete it, which a program
  // that holds it open without sharing that right withholds.
  HANDLE file = ::CreateFileW(wide.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    SetError(error, "cannot replace " + path, ::GetLastError());
    return false;
  }
  ::CloseHandle(file);
  return true;
}

void DiscardStagedFile(StagedFile& staged) {
  if (!staged.temp.empty()) ::DeleteFileW(Wide(staged.temp).c_str());
  staged.temp.clear();
}

bool AppendToFile(const std::string& path, std::string_view bytes) {
  if (path.empty()) return false;
  HANDLE file = ::CreateFileW(Wide(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = WriteAll(file, bytes);
  if (!::CloseHandle(file)) ok = false;
  return ok;
}

std::string ProgramFolder() {
  std::wstring exe(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = ::GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
    if (n == 0) return std::string(".") + kPathSeparator;
    if (n < exe.size()) {
      exe.resize(n);
      break;
    }
    exe.resize(exe.size() * 2);  // the name was cut short
  }
  std::string folder = Utf8(exe);
  std::size_t last = folder.find_last_of("\\/");
  return last == std::string::npos ? std::string(".") + kPathSeparator : folder.substr(0, last + 1);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

// Binary standard streams: the program prints the same bytes as on Linux.
void UseUtf8Console() {
  ::SetConsoleOutputCP(CP_UTF8);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace tw
