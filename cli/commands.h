// The subcommands of talewright-cli.  Each registers its options on the
// parser and returns the process's exit status when it runs.
#pragma once

#include <functional>

#include <CLI/CLI.hpp>

namespace tw::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitNotWritten = 1;  // the conversion ran, a file could not be written
inline constexpr int kExitUsage = 2;       // bad arguments or unreadable input; nothing written

// Registers "convert"; the returned function runs it after parsing.
std::function<int()> AddConvertCommand(CLI::App& app);

// Registers "manual".
std::function<int()> AddManualCommand(CLI::App& app);

}  // namespace tw::cli
