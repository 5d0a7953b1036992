// Conversions between UTF-8, wide text (one char32_t per character) and the
// Windows-1252 code page that the program works in.
//
// A character that Windows-1252 lacks becomes one "?"; the five bytes that the
// code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
// characters of the same value, so every byte survives a round trip through
// wide text.  Malformed UTF-8 decodes to U+FFFD, one per bad sequence.
#pragma once

#include <string>
#include <string_view>

namespace tw {

std::u32string Utf8ToWide(std::string_view utf8);
// The character of the UTF-8 sequence at utf8[at] (at < utf8.size()), as
// Utf8ToWide reads it; `at` moves past the sequence.  For a reader that
// walks a large text without a wide copy of it.
char32_t NextUtf8Character(std::string_view utf8, std::size_t& at);
std::string WideToUtf8(std::u32string_view wide);

// Whether Windows-1252 has the character, so that it crosses into the
// program's texts as itself; every other character becomes "?".  Editors
// that must not change what the user typed ask this before taking a text.
bool HasWindows1252Form(char32_t c);

// The characters of `wide` that Windows-1252 lacks, each once, in the order
// of their first appearance.
std::u32string CharactersWithoutWindows1252Form(std::u32string_view wide);

// Whether the bytes read as UTF-8 rather than Windows-1252: they hold at
// least one character beyond ASCII and every sequence is well-formed UTF-8.
// A Windows-1252 text beyond ASCII almost never is, so this tells a file a
// UTF-8 editor saved from one the program wrote.
bool ReadsAsUtf8(std::string_view bytes);

std::string WideToWindows1252(std::u32string_view wide);
std::u32string Windows1252ToWide(std::string_view text);

std::string Utf8ToWindows1252(std::string_view utf8);
std::string Windows1252ToUtf8(std::string_view text);

// The text without a UTF-8 byte-order mark at its start.
std::string_view DropUtf8Bom(std::string_view utf8);

}  // namespace tw
