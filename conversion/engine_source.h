// Stage 9: the block of C++ constants that customises the handheld's reader
// for this book and language.  Lines end with CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/language_file.h"

namespace tw {

struct EngineSourceInput {
  std::int64_t npar = 0;
  std::string missing;   // MissingParagraphs
  std::string bookCode;
  std::string longTitle;
  std::string luckPhrase;
  InGameStrings strings;
};

// A text made safe between double quotes: a backslash and the character after
// it stay a pair (so escapes written in a language file keep their meaning),
// a lone double quote becomes \", a backslash at the very end becomes \\, and
// control characters (below 32, and 127) become 3-digit octal escapes.  A
// backslash that could not start an escape the compiler accepts (before a
// blank or a control character, \x without a hex digit, \u or \U without a
// valid character number) is written as \\; "??" is written "?\?" so that no
// trigraph can form.
std::string EscapeForCString(std::string_view text);

std::string BuildEngineSource(const EngineSourceInput& input);

// The name of the source file: the book code as typed, then ".cpp".
std::string EngineSourceFileName(std::string_view bookCode);

}  // namespace tw
