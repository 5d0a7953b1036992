#include "conversion/engine_source.h"

#include "conversion/book_file.h"
#include "conversion/screen_format.h"
#include "text/text.h"

namespace tw {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kBanner =
    "//!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!";

bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool HexDigitsFollow(std::string_view text, std::size_t from, std::size_t count) {
  if (text.size() - from < count) return false;
  for (std::size_t i = from; i < from + count; ++i) {
    if (!IsHex(text[i])) return false;
  }
  return true;
}

// Whether the backslash at `at` and the character after it form an escape
// that compiles.  Unknown escapes such as \q only earn a warning and are kept
// as written; \x needs a hex digit and \u, \U a valid character number, or
// the compiler stops.  A blank or a control character after a backslash is
// never taken as an escape (a blank may become a line break when wrapped).
bool KeepsEscapePair(std::string_view text, std::size_t at) {
  if (at + 1 >= text.size()) return false;
  auto next = static_cast<unsigned char>(text[at + 1]);
  if (next <= 32 || next == 127) return false;
  if (next == 'x') return HexDigitsFollow(text, at + 2, 1);
  if (next == 'u' || next == 'U') {
    std::size_t digits = next == 'u' ? 4 : 8;
    if (!HexDigitsFollow(text, at + 2, digits)) return false;
    std::uint64_t value = 0;
    for (std::size_t i = at + 2; i < at + 2 + digits; ++i) {
      char c = text[i];
      value = value * 16 + static_cast<std::uint64_t>(IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
  }
  return true;
}

std::string OctalEscape(unsigned char c) {
  std::string out = "\\000";
  out[1] = static_cast<char>('0' + ((c >> 6) & 7));
  out[2] = static_cast<char>('0' + ((c >> 3) & 7));
  out[3] = static_cast<char>('0' + (c & 7));
  return out;
}

std::string Value(const InGameStrings& strings, std::string_view key) {
  auto it = strings.values.find(key);
  return it == strings.values.end() ? std::string() : it->second;
}

std::string Constant(std::string_view name, std::string_view escapedValue) {
  return "PROGMEM const char " + std::string(name) + "[]=\"" + std::string(escapedValue) + "\";" + std::string(kCrLf);
}

// The line of one in-game string, named DF_ followed by its key.
std::string InGameConstant(const InGameStrings& strings, std::string_view key) {
  return Constant("DF_" + std::string(key), EscapeForCString(Value(strings, key)));
}

// The pieces of an escaped text cut to screen lines, each LF written as \n.
std::string WrappedForScreen(std::string_view escaped) {
  std::string wrapped = escaped.size() > kScreenColumns ? WrapLine(escaped, kScreenColumns) : std::string(escaped);
  return ReplaceAll(wrapped, "\n", "\\n");
}

std::string DummyBook(std::string_view dummy) {
  std::string out;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = dummy.find('\n', start);
    std::string_view piece = dummy.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    out += WrappedForScreen(EscapeForCString(piece));
    out += "\\n";
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace

std::string EscapeForCString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8 + 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '\\') {
      if (KeepsEscapePair(text, i)) {
        out.push_back('\\');
        out.push_back(text[++i]);
      } else {
        out.append("\\\\");
      }
    } else if (c == '"') {
      out.append("\\\"");
    } else if (c < 32 || c == 127) {
      out.append(OctalEscape(c));
    } else if (c == '?' && !out.empty() && out.back() == '?') {
      out.append("\\?");  // never a trigraph, whatever the compiler's mode
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

std::string BuildEngineSource(const EngineSourceInput& input) {
  const InGameStrings& s = input.strings;
  const std::string crlf(kCrLf);
  std::string cpp;
  if (!input.missing.empty()) {
    cpp += "// Following paragraphs have been detected as missing!" + crlf;
    cpp += "// " + input.missing + crlf + crlf;
  }
  cpp += std::string(kBanner) + crlf;
  cpp += "// THIS IS THE PART TO CHANGE WHEN YOU BUILD THE APP WITH A DIFFERENT GAMEBOOK:" + crlf;
  cpp += "#define NPAR " + NumberText(input.npar) + " // Number of paragraphs in this Gamebook" + crlf;
  cpp += "#define LDV \"" + EscapeForCString(BookFileName(input.bookCode)) + "\"" + crlf;

  // The define loses every ";" of the value.  They go before escaping, so
  // that no escape is left without its character.
  cpp += "#define CANCEL \"" + EscapeForCString(ReplaceAll(Value(s, "cancel"), ";", "")) + "\"" + crlf;

  // The series name and the book code from its third character: "Gamebook 01".
  std::string code = input.bookCode.size() > 2 ? input.bookCode.substr(2) : std::string();
  std::string title1 =
      Constant("DF_series", EscapeForCString(Value(s, "series")) + " " + EscapeForCString(code));
  cpp += ReplaceAll(title1, "DF_series", "DF_title1");

  cpp += Constant("DF_title2", EscapeForCString(input.longTitle));
  cpp += InGameConstant(s, "eqp_ini");

  // The letter picker reads this one by its plain name; the comment goes
  // after the first ";", inside the string when the value holds one.
  std::string keyboard = Constant("keyboard", EscapeForCString(ReplaceAll(Value(s, "keyboard"), "DF_", "")));
  keyboard.insert(keyboard.find(';') + 1, " // Used by letterPicker.ino");
  cpp += keyboard;

  cpp += "// Adventure sheet constants" + crlf;
  for (std::string_view key : {"adv", "ski", "sta", "luc", "gold1"}) cpp += InGameConstant(s, key);
  cpp += Constant("DF_gold2", " " + EscapeForCString(Value(s, "gold2")));
  for (std::string_view key : {"prov", "meal"}) cpp += InGameConstant(s, key);
  for (std::string_view key : {"pot255", "potion"}) {
    cpp += Constant("DF_" + std::string(key), EscapeForCString(Value(s, key)) + " ");
  }
  for (std::string_view key : {"pot0", "pot1", "pot2", "po_ski", "po_sta", "po_luc", "axn", "save", "savok", "back",
                               "roll1", "roll2", "goto", "about", "eqp", "add"}) {
    cpp += InGameConstant(s, key);
  }

  cpp += "// Game constants" + crlf;
  cpp += Constant("DF_tyl", EscapeForCString(input.luckPhrase));
  for (std::string_view key : {"lucky", "unlucky", "fight", "flee", "you", "fski", "fsta"}) {
    cpp += InGameConstant(s, key);
  }
  // A long death message is cut into screen lines for the handheld.
  cpp += Constant("DF_dead", WrappedForScreen(EscapeForCString(Value(s, "dead"))));

  cpp += "// Menus" + crlf;
  for (std::string_view key : {"m1s1", "m1s2", "m2s1", "m3s1", "m3s2", "m4s1", "m5s1", "m5s2", "m5s3"}) {
    cpp += InGameConstant(s, key);
  }
  cpp += "// About" + crlf;
  for (std::string_view key : {"engine", "pcsoft"}) cpp += InGameConstant(s, key);

  cpp += "#ifdef debug // declare dummy gamebook" + crlf;
  cpp += "PROGMEM const char dummy[]=" + crlf;
  cpp += "\"" + DummyBook(s.dummyBook) + "\";" + crlf;
  cpp += "#endif" + crlf;
  cpp += "// END OF THE PART TO CHANGE WHEN YOU BUILD THE APP WITH A DIFFERENT GAMEBOOK" + crlf;
  cpp += std::string(kBanner) + crlf;
  return cpp;
}

std::string EngineSourceFileName(std::string_view bookCode) { return std::string(bookCode) + ".cpp"; }

}  // namespace tw
