// From what the user gave, in the window or on the command line, to the
// settings of one conversion.
//
// PrepareConversion reads the raw gamebook (unless its text is already
// loaded), the language file's detection words and a replacement table file,
// checks the book code, and reports every problem it finds as a value; it
// never throws on bad input and never writes.  Both front ends call it, so a
// book converts the same way from either.  It touches no shared state: any
// thread may call it, for instance the window's before it starts the job.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/conversion_settings.h"
#include "settings/preferences.h"
#include "settings/replacement_table.h"

namespace tw {

// How the raw gamebook file is read.  UTF-8 is the default; a file that
// starts with a UTF-16 byte-order mark is read as UTF-16 whatever is asked.
enum class RawEncoding { Utf8, Windows1252 };

// True when the bytes start with a UTF-16 byte-order mark (either order).
bool HasUtf16Bom(std::string_view fileBytes);

// The bytes of a UTF-16 file (after its byte-order mark, whose order it
// follows) as wide text; an unpaired surrogate or an odd last byte becomes
// U+FFFD.
std::u32string DecodeUtf16(std::string_view fileBytes);

// The raw gamebook file's bytes as the program's text: UTF-16 after its
// byte-order mark, else UTF-8 (a byte-order mark dropped) or Windows-1252 as
// asked, converted to Windows-1252 (a character it lacks becomes "?").  Used
// by the CLI and the window alike.
std::string DecodeRawText(std::string_view fileBytes, RawEncoding encoding = RawEncoding::Utf8);

struct ConversionRequest {
  std::string rawPath;                  // the raw gamebook (file-system path); made absolute
  std::optional<std::string> rawText;   // Windows-1252 text already loaded (the window); else rawPath is read
  std::string bookCode{kDefaultBookCode};    // Windows-1252, as typed
  std::string longTitle{kDefaultLongTitle};  // Windows-1252
  std::string languageFile;             // the language file (path); must be an existing regular file
  // Detection words, Windows-1252; an absent one comes from the language file.
  std::optional<std::string> skill, stamina, luck, delimiters, luckPhrase;
  std::optional<ReplacementTable> replacements;  // absent: replacementsFile when set, else the defaults
  std::string replacementsFile;         // must be readable when it is used
  bool decomposeLigatures = true, removeAccents = true, tabsToSpaces = true;
  std::int32_t maxEmptyLines = 0;
  std::string outputFolder;             // empty: the folder of rawPath; else made absolute
  RawEncoding encoding = RawEncoding::Utf8;  // how rawPath is read
  // How the book check's hints name what the user can change: the command
  // line's options unless the front end gives its own (WindowHintTerms()).
  HintTerms hintTerms;
};

enum class RequestProblemKind { RawUnreadable, RawIsFolder, BadBookCode, LanguageFileMissing, ReplacementsUnreadable };

struct RequestProblem {
  RequestProblemKind kind;
  std::string message;  // UTF-8, one sentence naming the path (or the book code)
};

struct PreparedConversion {
  ConversionSettings settings;  // complete only when ok()
  std::string fileBytes;        // the raw file as read (empty when the text was given)
  std::vector<RequestProblem> problems;
  // Pairs of a UTF-8 replacement table file that the conversion goes
  // without, since the book file cannot hold one of their characters.
  std::vector<LeftOutPair> leftOutPairs;
  bool ok() const { return problems.empty(); }
};

// Later: the raw file is only looked at (it must exist and not be a folder),
// for a caller that reads it when the job starts.
enum class RawReading { Now, Later };

// The settings for RunConversion, or every reason why there can be none.
PreparedConversion PrepareConversion(const ConversionRequest& request, RawReading reading = RawReading::Now);

// Why the outputs may not be written: one of them is the raw gamebook itself
// (the same path, or the same file through a link), or two of them are one
// file.  The message names both paths; empty when all are distinct.  Empty
// paths are skipped.  Paths are file-system paths (UTF-8).
std::string OutputClash(const std::string& inputPath, const std::vector<std::string>& outputPaths);

}  // namespace tw
