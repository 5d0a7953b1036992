/*
 * Converts between UTF-16, UTF-8 and Windows-1252, with UTF-8 as the middle step for Windows-1252,
 * and joins lines for boxes.
 */
#include "win32/wide_text.h"

#include <windows.h>

#include "text/codepage.h"

namespace tw::win {

std::wstring WideFromUtf8(std::string_view utf8) {
  // The system call treats a length of 0 as an error, so empty text is answered here.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // The first call only counts and the second fills: the two UTF-8 bytes of "é" give n = 1. With
  // an explicit length no terminator is counted.
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), n);
  return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), n, nullptr, nullptr);
  return utf8;
}

// Through UTF-8, so that the core's one table of Windows-1252 decides.
std::wstring WideFromProgramText(std::string_view windows1252) { return WideFromUtf8(Windows1252ToUtf8(windows1252)); }

std::string ProgramTextFromWide(std::wstring_view wide) { return Utf8ToWindows1252(Utf8FromWide(wide)); }

std::wstring JoinLines(std::initializer_list<std::wstring_view> lines) {
  std::wstring text;
  bool first = true;
  for (std::wstring_view line : lines) {
    // A flag rather than text.empty(), so an empty first line keeps its break: "" and "a" give CR,
    // then "a".
    if (!first) text += L'\r';
    text += line;
    first = false;
  }
  return text;
}

}  // namespace tw::win
