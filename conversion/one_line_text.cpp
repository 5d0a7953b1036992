/*
 * Makes UTF-8 text fit on one line: it is decoded one sequence at a time, printable characters are
 * copied through, and control characters, line separators and malformed bytes become backslash
 * escapes.
 */
#include "conversion/one_line_text.h"

#include <algorithm>
#include <cstdint>

namespace tw {
namespace {

struct Decoded {
  char32_t c = 0;
  std::size_t size = 0;  // 0: no well-formed sequence starts here
};

// The well-formed sequence at `at`: no overlong form, no surrogate, nothing
// above U+10FFFF.
Decoded DecodeAt(std::string_view text, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  std::size_t size = 0;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  char32_t c = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    c = lead & 0x0F;
    // After E0 a second byte below A0 would be an overlong form; after ED one above 9F would give
    // a surrogate.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  // Must come before the loop, which reads up to `size` bytes from `at`.
  if (at + size > text.size()) return {};
  for (std::size_t k = 1; k < size; ++k) {
    const unsigned char b = byte(at + k);
    if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return {};
    // Each further byte adds six bits: E2 80 A8 goes 0x2, 0x80, 0x2028.
    c = (c << 6) | (b & 0x3F);
  }
  return {c, size};
}

void AppendHex(std::string& out, std::string_view prefix, std::uint32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += prefix;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

void AppendEscaped(std::string& out, char32_t c) {
  switch (c) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
  }
  if (c < 0x80) {
    AppendHex(out, "\\x", c, 2);
  } else {
    AppendHex(out, "\\u", c, 4);
  }
}

// Bytes from 0x80 up fail whether char is signed (negative) or unsigned (above 0x7E).
bool IsPlainAscii(char c) { return c >= 0x20 && c < 0x7F; }

}  // namespace

bool IsUnprintable(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

std::string OneLineText(std::string_view utf8) {
  // Most names and words are plain ASCII already.
  if (std::all_of(utf8.begin(), utf8.end(), IsPlainAscii)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size() + 8);
  for (std::size_t at = 0; at < utf8.size();) {
    const Decoded d = DecodeAt(utf8, at);
    if (d.size == 0) {
      AppendHex(out, "\\x", static_cast<unsigned char>(utf8[at]), 2);
      // Skips one byte only, so a good character right after a broken lead byte survives: E2 41
      // becomes \xE2A.
      ++at;
      continue;
    }
    if (IsUnprintable(d.c)) {
      AppendEscaped(out, d.c);
    } else {
      out.append(utf8.substr(at, d.size));
    }
    at += d.size;
  }
  return out;
}

std::string QuotedOneLine(std::string_view utf8) { return "\"" + OneLineText(utf8) + "\""; }

}  // namespace tw
