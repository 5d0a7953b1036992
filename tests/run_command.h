// Runs a shell command for a test and captures what it prints.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "text/files.h"

namespace tw {

struct CommandResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Quotes one argument for /bin/sh.
inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline CommandResult RunCommand(const std::string& command, const std::string& scratchFolder) {
  CommandResult r;
  std::string outPath = scratchFolder + ".stdout", errPath = scratchFolder + ".stderr";
  int status = std::system((command + " >" + ShellQuote(outPath) + " 2>" + ShellQuote(errPath)).c_str());
  if (status != -1 && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  ReadWholeFile(outPath, r.out);
  ReadWholeFile(errPath, r.err);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return r;
}

inline std::string CliPath() { return std::string(TW_BINARY_DIR) + "/bin/talewright-cli"; }

}  // namespace tw
