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
// it stay a pair, a lone double quote becomes \", a backslash at the very end
// becomes \\, and control characters become octal escapes.
std::string EscapeForCString(std::string_view text);

std::string BuildEngineSource(const EngineSourceInput& input);

// The name of the source file: the book code as typed, then ".cpp".
std::string EngineSourceFileName(std::string_view bookCode);

}  // namespace tw
