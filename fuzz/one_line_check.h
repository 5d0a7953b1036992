// Shared by the book check and book map targets: the invariant that a text
// shown to the user (a message, a hint, a tooltip line) is one line of
// valid UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "text/codepage.h"

namespace tw::fuzz {

// Judged through the code page's decoder, which turns each malformed
// sequence into U+FFFD: the text is valid exactly when it reads back the same.
inline void CheckOneLine(std::string_view text, const std::string& what) {
  const std::u32string wide = Utf8ToWide(text);
  Check(WideToUtf8(wide) == text, what + " is valid UTF-8: " + std::string(text));
  for (char32_t c : wide) {
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
    if (control) {
      Check(false, what + " holds no control character nor line break: " + std::string(text));
      return;
    }
  }
}

}  // namespace tw::fuzz
