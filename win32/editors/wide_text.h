// Texts across the controls' boundary: the controls hold UTF-16, the
// program holds Windows-1252 bytes (a character without a Windows-1252 form
// becomes "?") and the shared window texts are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace tw::win32 {

std::wstring WideFromUtf8(std::string_view utf8);
std::wstring WideFromProgramText(std::string_view windows1252);
std::string ProgramTextFromWide(std::wstring_view wide);
std::string Utf8FromWide(std::wstring_view wide);

// The characters of a UTF-16 text, surrogate pairs joined (a lone surrogate
// stays as it is).
std::u32string CharactersOf(std::wstring_view wide);

}  // namespace tw::win32
