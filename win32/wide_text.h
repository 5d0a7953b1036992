// Texts at the edge between the core and the Win32 controls.
//
// The controls hold UTF-16.  Paths and the messages of the core are UTF-8;
// the texts of a book and of the settings (book code, title, words, table)
// are Windows-1252, and a character that Windows-1252 lacks becomes "?" on
// its way in.  Plain functions, any thread.
#pragma once

#include <string>
#include <initializer_list>
#include <string_view>

namespace tw::win {

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

std::wstring WideFromProgramText(std::string_view windows1252);
std::string ProgramTextFromWide(std::wstring_view wide);

// The lines joined by the single CR that the program's boxes put between them.
std::wstring JoinLines(std::initializer_list<std::wstring_view> lines);

}  // namespace tw::win
