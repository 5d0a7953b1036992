#include "text/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "text/byte_words.h"
#include "text/growing_text.h"

namespace tw {
namespace {

// Characters of the bytes 0x80 to 0x9F; the undefined ones map to themselves.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The bytes 0x80 to 0x9F by character, sorted, so a book full of curly
// quotes finds each in a few steps.
struct HighControl {
  char32_t character;
  unsigned char byte;
};

constexpr std::array<HighControl, 32> SortedHighControls() {
  std::array<HighControl, 32> t{};
  for (std::size_t i = 0; i < 32; ++i) t[i] = {kHighControls[i], static_cast<unsigned char>(0x80 + i)};
  for (std::size_t i = 1; i < 32; ++i) {
    for (std::size_t j = i; j > 0 && t[j - 1].character > t[j].character; --j) std::swap(t[j - 1], t[j]);
  }
  return t;
}

constexpr std::array<HighControl, 32> kHighControlsByCharacter = SortedHighControls();

// The byte of a character, or -1 when Windows-1252 has none.
int Windows1252Byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  const auto* at = std::lower_bound(kHighControlsByCharacter.begin(), kHighControlsByCharacter.end(), c,
                                    [](const HighControl& h, char32_t x) { return h.character < x; });
  if (at != kHighControlsByCharacter.end() && at->character == c) return at->byte;
  return -1;
}

char ToWindows1252(char32_t c) {
  const int byte = Windows1252Byte(c);
  return byte < 0 ? '?' : static_cast<char>(byte);
}

// Decodes one UTF-8 sequence at text[i]; advances i past it.
char32_t DecodeOne(std::string_view text, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  std::size_t length;
  char32_t c;
  char32_t minimum;
  if (b0 >= 0xC2 && b0 <= 0xDF) { length = 2; c = b0 & 0x1F; minimum = 0x80; }
  else if (b0 >= 0xE0 && b0 <= 0xEF) { length = 3; c = b0 & 0x0F; minimum = 0x800; }
  else if (b0 >= 0xF0 && b0 <= 0xF4) { length = 4; c = b0 & 0x07; minimum = 0x10000; }
  else { ++i; return kReplacement; }
  std::size_t k = 1;
  for (; k < length; ++k) {
    if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) break;
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  if (k < length) {  // truncated sequence: one replacement for what was read
    i += k;
    return kReplacement;
  }
  i += length;
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
  return c;
}

// Whether the eight bytes at `at` are all below 128.
bool EightAscii(const char* at) { return (LoadEight(at) & kHighBitOfEachByte) == 0; }

}  // namespace

char32_t NextUtf8Character(std::string_view utf8, std::size_t& at) { return DecodeOne(utf8, at); }

bool HasWindows1252Form(char32_t c) { return Windows1252Byte(c) >= 0; }

std::u32string CharactersWithoutWindows1252Form(std::u32string_view wide) {
  std::u32string missing;
  std::unordered_set<char32_t> seen;
  for (char32_t c : wide) {
    if (!HasWindows1252Form(c) && seen.insert(c).second) missing += c;
  }
  return missing;
}

bool ReadsAsUtf8(std::string_view bytes) {
  bool beyondAscii = false;
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    beyondAscii = true;
    // A well-formed U+FFFD is a character of the text; a malformed sequence
    // is one of a different code page.
    const std::size_t start = i;
    if (DecodeOne(bytes, i) == kReplacement && bytes.substr(start, i - start) != "\xEF\xBF\xBD") return false;
  }
  return beyondAscii;
}

std::u32string Utf8ToWide(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) out += DecodeOne(utf8, i);
  return out;
}

std::string WideToUtf8(std::u32string_view wide) {
  std::string out;
  out.reserve(wide.size());
  for (char32_t c : wide) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    AppendUtf8(out, c);
  }
  return out;
}

std::string WideToWindows1252(std::u32string_view wide) {
  std::string out;
  out.reserve(wide.size());
  for (char32_t c : wide) out += ToWindows1252(c);
  return out;
}

std::u32string Windows1252ToWide(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto b = static_cast<unsigned char>(ch);
    out += (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : static_cast<char32_t>(b);
  }
  return out;
}

std::string Utf8ToWindows1252(std::string_view utf8) {
  // Every character read gives one byte, so the input's size is enough; the
  // output is lengthened piece by piece, each piece of input at most its own
  // size of output (and a character that runs past its end, one byte more).
  // The room asked for past the last piece is reserved too, so the text is
  // never moved to a doubled buffer at its end.
  constexpr std::size_t kPiece = GrowingText::kPiece;
  constexpr std::size_t kSlack = 8;
  GrowingText out(utf8.size() + kSlack);
  const char* in = utf8.data();
  const std::size_t size = utf8.size();
  std::size_t written = 0;
  std::size_t i = 0;
  while (i < size) {
    const std::size_t pieceEnd = std::min(size, i + kPiece);
    char* const base = out.Room(written, pieceEnd - i + kSlack);
    char* o = base + written;
    while (i < pieceEnd) {
      // Runs of ASCII, the bulk of a book, go through eight bytes at a time.
      while (i + 8 <= pieceEnd && EightAscii(in + i)) {
        std::memcpy(o, in + i, 8);
        o += 8;
        i += 8;
      }
      if (i == pieceEnd) break;
      if (static_cast<unsigned char>(in[i]) < 0x80) {
        *o++ = in[i++];
        continue;
      }
      *o++ = ToWindows1252(DecodeOne(utf8, i));
    }
    written = static_cast<std::size_t>(o - base);
  }
  return out.Take(written);
}

std::string Windows1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char ch : text) {
    auto b = static_cast<unsigned char>(ch);
    AppendUtf8(out, (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : static_cast<char32_t>(b));
  }
  return out;
}

std::string_view DropUtf8Bom(std::string_view utf8) {
  if (utf8.size() >= 3 && utf8.substr(0, 3) == "\xEF\xBB\xBF") return utf8.substr(3);
  return utf8;
}

}  // namespace tw
