// Encoding checks: files that are no text, bytes that are no UTF-8, and
// characters that the code page lacks.
#include <algorithm>
#include <bit>
#include <map>

#include "conversion/book_check_book.h"
#include "conversion/one_line_text.h"
#include "text/ascii_run.h"
#include "text/byte_bits.h"
#include "text/codepage.h"
#include "text/text.h"

namespace tw {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Place {
  std::int64_t line = 0, column = 0;
};

struct LostCharacter {
  Place first;
  std::int64_t count = 0;
};

// Bytes that could be Windows-1252 text: no byte the code page leaves
// undefined and no control character but tab, line breaks and form feed.
bool ReadsAsWindows1252(std::string_view bytes) {
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) return false;
    if (b < 32 && b != '\t' && b != '\n' && b != '\r' && b != '\f') return false;
  }
  return true;
}

// Accents that follow their letter as characters of their own (decomposed text).
bool IsCombiningMark(char32_t c) { return c >= 0x300 && c <= 0x36F; }

std::string CodePoint(char32_t c) {
  static const char* digits = "0123456789ABCDEF";
  std::string hex;
  for (int shift = c > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) hex.push_back(digits[(c >> shift) & 0xF]);
  return "U+" + hex;
}

// The place after a run of ASCII characters read from `place`.
Place PlaceAfter(Place place, std::string_view ascii) {
  const std::size_t lfs = CountByte(ascii, '\n');
  if (lfs == 0) {
    place.column += static_cast<std::int64_t>(ascii.size());
    return place;
  }
  place.line += static_cast<std::int64_t>(lfs);
  place.column = static_cast<std::int64_t>(ascii.size() - ascii.rfind('\n'));
  return place;
}

Finding At(Place place, Severity severity, std::string code, std::string message, std::string hint) {
  Finding f;
  f.line = place.line;
  f.column = place.column;
  f.severity = severity;
  f.code = std::move(code);
  f.message = std::move(message);
  f.hint = std::move(hint);
  return f;
}

// Line breaks written as a CR alone (old Mac text) are none to the
// conversion: the lines around each, or the whole book, become one.
void CheckLoneCarriageReturns(std::string_view text, bool utf8, FindingList& findings) {
  // A CR LF file has a CR on every line: they are looked at 64 at a time,
  // each against the byte after it.
  std::int64_t count = 0;
  std::size_t firstAt = 0;
  ByteBlocks crs(text, '\r');
  std::size_t start = 0;
  for (std::uint64_t bits = 0; crs.Next(start, bits);) {
    const std::size_t after = start + 1;
    const std::uint64_t lfAfter =
        after < text.size() ? BitsOfByte(text.data() + after, std::min(ByteBlocks::kBlock, text.size() - after), '\n') : 0;
    const std::uint64_t lone = bits & ~lfAfter;
    if (lone == 0) continue;
    if (count == 0) firstAt = start + static_cast<std::size_t>(std::countr_zero(lone));
    count += std::popcount(lone);
  }
  if (count == 0) return;
  const std::size_t lf = text.rfind('\n', firstAt);
  const std::size_t lineStart = lf == std::string_view::npos ? 0 : lf + 1;
  std::int64_t column = 1;
  for (char c : text.substr(lineStart, firstAt - lineStart)) {
    if (!utf8 || (static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;  // a character, not a byte of one
  }
  const Place first{static_cast<std::int64_t>(CountByte(text.substr(0, lineStart), '\n')) + 1, column};
  findings.push_back(At(first, Severity::Warning, "line-break-cr",
                        NumberText(count) + (count == 1 ? " CR stands" : " CRs stand") +
                            " without an LF after it: the conversion takes no CR alone for a line break, so a "
                            "line it ends runs on into the next; the first is here",
                        "save the file with Windows (CR LF) or Unix (LF) line ends"));
}

}  // namespace

bool IsNotText(const std::string& bytes, FindingList& findings) {
  std::string kind;
  if (bytes.rfind("PK\x03\x04", 0) == 0) {
    kind = "a ZIP-based document (such as .docx, .odt or .epub)";
  } else if (bytes.rfind("%PDF", 0) == 0) {
    kind = "a PDF document";
  } else if (bytes.rfind("{\\rtf", 0) == 0) {
    kind = "an RTF document";
  } else if (!HasUtf16Bom(bytes) && bytes.find('\0') != std::string::npos) {
    kind = "a file that holds NUL bytes (a binary file, or UTF-16 text without a byte-order mark)";
  }
  if (kind.empty()) return false;
  findings.push_back(At(Place{}, Severity::Error, "not-text", "the raw gamebook is " + kind + ", not plain text",
                        "export the book as plain text (.txt, UTF-8) from the program that made it"));
  return true;
}

BetterReading CheckEncoding(const std::string& bytes, RawEncoding encoding, const HintTerms& terms,
                            FindingList& findings) {
  const bool utf16 = HasUtf16Bom(bytes);
  if (!utf16) {
    const bool asUtf8 = encoding != RawEncoding::Windows1252;
    CheckLoneCarriageReturns(asUtf8 ? DropUtf8Bom(bytes) : std::string_view(bytes), asUtf8, findings);
  }
  if (!utf16 && encoding == RawEncoding::Windows1252) {
    // Every byte is a character, but a UTF-8 file read so gets two or three
    // characters for each of its accented letters and signs.
    if (!ReadsAsUtf8(bytes)) return {};
    findings.push_back(At(Place{}, Severity::Error, "utf8-read-as-windows1252",
                          "the file is UTF-8 text read as Windows-1252: each letter or sign beyond ASCII became "
                          "two or three characters",
                          terms.readAsUtf8));
    return {.utf8 = true};
  }
  // A real U+FFFD in the file is a lost character; without one, each stands
  // for a malformed sequence.
  const bool malformedMeansFffd = !utf16 && bytes.find("\xEF\xBF\xBD") == std::string::npos;
  // UTF-8 is read where it lies: a wide copy of a large book would take four
  // times its size.
  const std::u32string wide = utf16 ? DecodeUtf16(bytes) : std::u32string();
  const std::string_view utf8 = utf16 ? std::string_view() : DropUtf8Bom(bytes);
  std::map<char32_t, LostCharacter> lost;
  Place place{1, 1};
  Place firstMalformed;
  std::int64_t malformed = 0;
  bool otherNonAscii = false;  // a sequence that did read as UTF-8
  const std::size_t characters = utf16 ? wide.size() : utf8.size();
  for (std::size_t at = 0; at < characters;) {
    if (!utf16 && static_cast<unsigned char>(utf8[at]) < 0x80) {
      // Every ASCII character has its Windows-1252 form: a run of them only moves the place.
      const std::size_t end = AsciiRunEnd(utf8, at);
      place = PlaceAfter(place, utf8.substr(at, end - at));
      at = end;
      continue;
    }
    const char32_t c = utf16 ? wide[at++] : NextUtf8Character(utf8, at);
    if (c >= 0x80 && c != kReplacementCharacter) otherNonAscii = true;
    if (c == kReplacementCharacter && malformedMeansFffd) {
      if (malformed++ == 0) firstMalformed = place;
    } else if (!HasWindows1252Form(c)) {
      LostCharacter& l = lost[c];
      if (l.count++ == 0) l.first = place;
    }
    if (c == '\n') {
      ++place.line;
      place.column = 1;
    } else {
      ++place.column;
    }
  }
  const bool readsAsWindows1252 = malformed > 0 && !otherNonAscii && ReadsAsWindows1252(bytes);
  if (malformed > 0) {
    findings.push_back(At(firstMalformed, Severity::Error, "not-utf8",
                          "the file is not valid UTF-8: " + NumberText(malformed) + " malformed sequence" +
                              (malformed == 1 ? "" : "s") + ", the first here; each became \"?\"",
                          readsAsWindows1252 ? "the file reads as Windows-1252 text: " + terms.readAsWindows1252
                                             : std::string("save the file as UTF-8")));
  }
  for (const auto& [c, l] : lost) {
    // A control character or a line separator is named by its code point only.
    const std::string shown =
        IsUnprintable(c) || c == kReplacementCharacter ? "" : " \"" + WideToUtf8(std::u32string(1, c)) + "\"";
    findings.push_back(At(l.first, Severity::Warning, "char-lost",
                          "the character " + CodePoint(c) + shown + " has no Windows-1252 form and became \"?\" (" +
                              NumberText(l.count) + (l.count == 1 ? " time)" : " times)"),
                          IsCombiningMark(c)
                              ? "an accent written apart from its letter: write the accented letter as one character"
                              : "replace it in the raw gamebook with a character the handheld can show"));
  }
  return {.windows1252 = readsAsWindows1252};
}

}  // namespace tw
