/*
 * Converts between the UTF-16 of the Windows controls and the program's byte strings, going
 * through whole UTF-32 characters both ways. Towards the controls, the code page functions decode
 * the bytes and Utf16 splits large characters into surrogate pairs. Back from them, CharactersOf
 * joins the pairs before the bytes are made. No state is kept between calls.
 */
#include "win32/editors/wide_text.h"

#include "text/codepage.h"

namespace tw::win32 {
namespace {

std::wstring Utf16(std::u32string_view characters) {
  std::wstring wide;
  wide.reserve(characters.size());
  for (char32_t c : characters) {
    if (c >= 0x10000 && c <= 0x10FFFF) {
      // U+1F600 leaves 0xF600 here: its upper ten bits, 0x3D, give 0xD83D, and its lower ten,
      // 0x200, give 0xDE00.
      c -= 0x10000;
      wide += static_cast<wchar_t>(0xD800 + (c >> 10));
      wide += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
    } else {
      wide += static_cast<wchar_t>(c);
    }
  }
  return wide;
}

}  // namespace

std::u32string CharactersOf(std::wstring_view wide) {
  std::u32string characters;
  characters.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t c = static_cast<char16_t>(wide[i]);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size()) {
      char32_t low = static_cast<char16_t>(wide[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        // The low half is used up; without this step it would be added again as a character.
        ++i;
      }
    }
    characters += c;
  }
  return characters;
}

std::wstring WideFromUtf8(std::string_view utf8) { return Utf16(Utf8ToWide(utf8)); }

std::wstring WideFromProgramText(std::string_view windows1252) { return Utf16(Windows1252ToWide(windows1252)); }

std::string ProgramTextFromWide(std::wstring_view wide) { return WideToWindows1252(CharactersOf(wide)); }

std::string Utf8FromWide(std::wstring_view wide) { return WideToUtf8(CharactersOf(wide)); }

}  // namespace tw::win32
