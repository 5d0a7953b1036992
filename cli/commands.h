// The subcommands of talewright-cli.  Each registers its options on the
// parser and returns the process's exit status when it runs.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "conversion/conversion_request.h"
#include "conversion/finding_list.h"
#include "settings/preferences.h"

namespace tw::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitNotWritten = 1;  // the conversion ran, a file could not be written
inline constexpr int kExitFindings = 1;    // check: an error or a warning was found; playtest: the book cannot be won, or traps
inline constexpr int kExitUsage = 2;       // bad arguments or unreadable input; nothing written
inline constexpr int kExitStrict = 3;      // convert --strict: the check found an error; nothing written

// What convert and check share: the book and how to read it.  UTF-8 texts.
struct BookOptions {
  std::string rawPath;
  std::string code{kDefaultBookCode};
  std::string title{kDefaultLongTitle};  // ASCII, so UTF-8 too
  std::string language = "FR";
  std::string languageFile;
  std::optional<std::string> skill, stamina, luck, delimiters, luckPhrase;
  std::string replacements;
  bool noLigatures = false, noAccents = false, noTabs = false;
  int emptyLines = 0;
  std::string outputDir;
  std::string encoding = "utf-8";
  std::int64_t maxFindings = kDefaultFindingsPerCode;  // check and convert
};

void AddBookOptions(CLI::App& command, BookOptions& options);
void AddFindingsOption(CLI::App& command, BookOptions& options);

// The request for the options; false after printing why there is none.
bool RequestFor(const BookOptions& options, ConversionRequest& request);

// Says on stderr which pairs of the --replacements file the conversion goes
// without (the book file cannot hold one of their characters), one warning
// line per pair: "FILE:LINE: warning: pair N (SEARCH to REPLACEMENT) is left
// out: WHY".  A warning only: the book converts without them.
void WarnOfLeftOutPairs(const ConversionRequest& request);

// Prints "talewright-cli: MESSAGE" on stderr; returns kExitUsage.
int Fail(const std::string& message);

// Registers "convert"; the returned function runs it after parsing.
std::function<int()> AddConvertCommand(CLI::App& app);

// Registers "check".
std::function<int()> AddCheckCommand(CLI::App& app);

// Registers "map".
std::function<int()> AddMapCommand(CLI::App& app);

// Registers "screens".
std::function<int()> AddScreensCommand(CLI::App& app);

// Registers "playtest".
std::function<int()> AddPlaytestCommand(CLI::App& app);

// Registers "manual".
std::function<int()> AddManualCommand(CLI::App& app);

}  // namespace tw::cli
