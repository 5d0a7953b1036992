// Runs a program for a test, without a shell, and captures what it prints.
// The arguments go to the program exactly as given and the environment
// additions are a parameter, so a test reads the same on Linux and Windows.
#pragma once

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>
extern char** environ;
#endif

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "text/files.h"

namespace tw {

struct CommandResult {
  int exitCode = -1;  // -1 when the program did not start or did not end by itself
  std::string out;
  std::string err;
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// The name of a program as this platform writes it.
inline std::string ExecutableName(const std::string& name) {
#ifdef _WIN32
  return name + ".exe";
#else
  return name;
#endif
}

// True when `program` is found in a folder of the PATH.
inline bool ToolOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
#ifdef _WIN32
  const char listSeparator = ';';
#else
  const char listSeparator = ':';
#endif
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(listSeparator, start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    if (!folder.empty() && FileExists(folder + kPathSeparator + ExecutableName(program))) return true;
    start = end + 1;
  }
  return false;
}

#ifdef _WIN32
namespace detail {

inline std::wstring Wide(const std::string& s) { return FilePath(s).native(); }

// One argument quoted as CommandLineToArgvW and the C runtime split it again.
inline std::wstring QuoteArgument(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring q = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    q.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    q += c;
  }
  q.append(backslashes * 2, L'\\');
  return q + L"\"";
}

inline HANDLE OutputHandle(const std::string& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The process's environment with `extra` set over it, as CreateProcessW takes it.
inline std::wstring EnvironmentBlock(const Environment& extra) {
  std::vector<std::wstring> entries;
  wchar_t* strings = ::GetEnvironmentStringsW();
  for (const wchar_t* p = strings; *p; p += std::wcslen(p) + 1) entries.emplace_back(p);
  ::FreeEnvironmentStringsW(strings);
  for (const auto& [name, value] : extra) entries.push_back(Wide(name) + L"=" + Wide(value));
  std::wstring block;
  for (const std::wstring& e : entries) block += e + L'\0';
  return block + L'\0';
}

}  // namespace detail
#endif

// Runs args[0] (searched on the PATH when it has no folder) with the other
// arguments, in `workingFolder` when one is given; standard output and error
// go through files in `scratchFolder`.
inline CommandResult RunProgram(const std::vector<std::string>& args, const std::string& scratchFolder,
                                const Environment& environment = {}, const std::string& workingFolder = {}) {
  CommandResult r;
  const std::string outPath = scratchFolder + ".stdout", errPath = scratchFolder + ".stderr";
#ifdef _WIN32
  std::wstring commandLine;
  for (const std::string& arg : args) commandLine += (commandLine.empty() ? L"" : L" ") + detail::QuoteArgument(detail::Wide(arg));
  HANDLE out = detail::OutputHandle(outPath), err = detail::OutputHandle(errPath);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = INVALID_HANDLE_VALUE;
  startup.hStdOutput = out;
  startup.hStdError = err;
  std::wstring block = detail::EnvironmentBlock(environment);
  PROCESS_INFORMATION process{};
  std::wstring folder = detail::Wide(workingFolder);
  if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT, block.data(),
                       workingFolder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (::GetExitCodeProcess(process.hProcess, &code)) r.exitCode = static_cast<int>(code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  ::CloseHandle(out);
  ::CloseHandle(err);
#else
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  for (const auto& [name, value] : environment) env.push_back(name + "=" + value);
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  pid_t child = -1;
  if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
#endif
  ReadWholeFile(outPath, r.out);
  ReadWholeFile(errPath, r.err);
  std::error_code ec;
  std::filesystem::remove(FilePath(outPath), ec);
  std::filesystem::remove(FilePath(errPath), ec);
  return r;
}

inline std::string CliPath() {
  return std::string(TW_BINARY_DIR) + "/bin/" + ExecutableName("talewright-cli");
}

}  // namespace tw
