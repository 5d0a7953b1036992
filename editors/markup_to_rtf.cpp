#include "editors/markup_to_rtf.h"

#include <cstring>
#include <string>

#include "text/text.h"

namespace tw {
namespace {

constexpr std::array<MarkupColour, 16> kColours{{
    {"Black", ";\\red0\\green0\\blue0"},
    {"Maroon", ";\\red128\\green0\\blue0"},
    {"Green", ";\\red0\\green128\\blue0"},
    {"Olive", ";\\red128\\green128\\blue0"},
    {"Navy", ";\\red0\\green0\\blue128"},
    {"Purple", ";\\red128\\green0\\blue128"},
    {"Teal", ";\\red0\\green128\\blue128"},
    {"Grey", ";\\red128\\green128\\blue128"},
    {"Silver", ";\\red192\\green192\\blue192"},
    {"Red", ";\\red255\\green0\\blue0"},
    {"Lime", ";\\red0\\green255\\blue0"},
    {"Yellow", ";\\red255\\green255\\blue0"},
    {"Blue", ";\\red0\\green0\\blue255"},
    {"Fuchsia", ";\\red255\\green0\\blue255"},
    {"Aqua", ";\\red0\\green255\\blue255"},
    {"White", ";\\red255\\green255\\blue255"},
}};

std::string BuildHeader() {
  std::string h;
  h += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\deflangfe1033\r\n";
  h += "{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier New;}\r\n";
  h += "{\\f1\\fnil\\fcharset0 Times New Roman;}\r\n";
  h += "{\\f2\\fmodern\\fprq1\\fcharset0 Andale Mono;}\r\n";
  h += "{\\f3\\fmodern\\fprq1\\fcharset0 Lucida CONSOLE;}\r\n";
  h += "{\\f4\\froman\\fprq2\\fcharset0 Georgia;}\r\n";
  h += "{\\f5\\fnil\\fcharset0 Open Sans;}}\r\n";
  h += "{\\colortbl \r\n";
  // Entry 0 stays out: the ";" that opens entry 1 ends the table's empty first
  // definition, so entry n of kColours is RTF colour n.
  for (std::size_t n = 1; n < kColours.size(); ++n) {
    h += kColours[n].rtfEntry;
    if (n + 1 == kColours.size()) h += ";}";
    h += "\r\n";
  }
  h += "\\cf1\\f0\\fs11 \r\n";
  return h;
}

// Position of the first occurrence of `tag` at or after `from`, letter case
// ignored.  `tag` is upper case and starts with "[", which the search jumps
// between, so the cost is linear in the text for these short tags.
std::size_t FindTag(std::string_view text, std::string_view tag, std::size_t from) {
  const std::size_t n = tag.size();
  while (from < text.size() && text.size() - from >= n) {
    const void* hit = std::memchr(text.data() + from, tag[0], text.size() - from - n + 1);
    if (hit == nullptr) return kNotFound;
    std::size_t p = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    std::size_t i = 1;
    while (i < n && UpperByte(text[p + i]) == tag[i]) ++i;
    if (i == n) return p;
    from = p + 1;
  }
  return kNotFound;
}

// Replaces every occurrence of a fixed tag, letter case ignored, in one pass.
// This gives the same text as replacing one letter-case variant after the
// other with ReplaceAll: a tag holds its only "[" at its start, so two
// occurrences never overlap, and the replacement holds no "[" and is not
// empty, so no new occurrence can form across it.
std::string ReplaceTag(std::string_view text, std::string_view tag, std::string_view replacement) {
  std::size_t hit = FindTag(text, tag, 0);
  if (hit == kNotFound) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t done = 0;
  while (hit != kNotFound) {
    out.append(text.substr(done, hit - done));
    out.append(replacement);
    done = hit + tag.size();
    hit = FindTag(text, tag, done);
  }
  out.append(text.substr(done));
  return out;
}

// "[FONT:" tags and "[H:" tags are open-ended: each distinct tag text is
// replaced everywhere with ReplaceAll, then the next one is looked for,
// because removing a tag can join its neighbours into a new one.  Every round
// replaces at least the tag it found and so removes at least one "[" (no
// replacement holds one): the loop ends.  Rounds cost one pass each, and the
// only document converted is the manual, of a few kilobytes.
template <typename MakeReplacement>
std::string ReplaceOpenTags(std::string doc, std::string_view opening, MakeReplacement make) {
  std::size_t from = 0;
  for (;;) {
    std::size_t p = FindTag(doc, opening, from);
    if (p == kNotFound) return doc;
    std::size_t q = doc.find(']', p);
    // No "]" after it: the tag is unfinished and stays as text, and so is
    // every later opening, since none has a "]" after it either.
    if (q == std::string::npos) return doc;
    std::string tag = doc.substr(p, q - p + 1);
    doc = ReplaceAll(doc, tag, make(std::string_view(tag)));
    // Nothing before p changed; a joined opening can start at most
    // opening.size() - 1 bytes before it.
    from = p >= opening.size() - 1 ? p - (opening.size() - 1) : 0;
  }
}

std::string FontControl(std::string_view tag) {
  // tag is "[FONT:" ... "]", so it is at least 7 bytes long.
  std::int64_t size = NumberValue(tag.size() > 8 ? tag.substr(8) : std::string_view());
  if (size < 7 || size > 72) return std::string();
  return "\\f" + NumberText(MarkupFontNumber(tag[6])) + " \\fs" + NumberText(2 * size) + " ";
}

std::string HighlightControl(std::string_view tag) {
  std::string_view name = tag.substr(3);
  while (!name.empty() && name.back() == ']') name.remove_suffix(1);
  std::string wanted = UpperText(name);
  for (std::size_t n = 0; n < kColours.size(); ++n) {
    if (UpperText(kColours[n].name) == wanted) return "{\\highlight" + NumberText(static_cast<std::int64_t>(n)) + " ";
  }
  return std::string();
}

// "[/H]" closes the innermost open highlight group.  One that closes nothing
// is dropped, which may join its neighbours into a new "[/H]"; the scan sees
// such a tag as soon as its "]" is written out.  `open` receives the number
// of groups still open at the end.  Raw braces in the body come only from
// highlights (typed ones are escaped), and "\" always starts a two-byte
// escape or a control word, so skipping the byte after it keeps the count
// exact.
std::string CloseHighlights(std::string_view body, int& open) {
  std::string out;
  out.reserve(body.size());
  open = 0;
  for (std::size_t i = 0; i < body.size(); ++i) {
    char c = body[i];
    if (c == '\\' && i + 1 < body.size()) {
      out += c;
      out += body[++i];
      continue;
    }
    if (c == '{') {
      ++open;
    } else if (c == '}') {
      if (open == 0) continue;
      --open;
    }
    out += c;
    if (c == ']' && out.size() >= 4 && FindTag(std::string_view(out).substr(out.size() - 4), "[/H]", 0) == 0) {
      out.resize(out.size() - 4);
      if (open > 0) {
        out += '}';
        --open;
      }
    }
  }
  return out;
}

}  // namespace

const std::array<MarkupColour, 16>& MarkupColours() { return kColours; }

std::string_view RtfHeader() {
  static const std::string header = BuildHeader();
  return header;
}

int MarkupFontNumber(char letter) {
  switch (UpperByte(letter)) {
    case 'C': return 0;
    case 'A': return 2;
    case 'L': return 3;
    case 'G': return 4;
    case 'O': return 5;
    default: return 1;
  }
}

std::string MarkupToRtf(std::string_view markup) {
  // The body is converted on its own: the header and the closing "} " hold no
  // "[" or "]", so no tag can reach into them.
  std::string body = ReplaceAll(markup, "\\", "\\\\");
  body = ReplaceAll(body, "{", "\\{");
  body = ReplaceAll(body, "}", "\\}");

  body = ReplaceAll(body, "[*]", "\x07 ");
  body = ReplaceOpenTags(std::move(body), "[FONT:", FontControl);
  for (std::size_t n = 0; n < kColours.size(); ++n) {
    body = ReplaceTag(body, "[" + UpperText(kColours[n].name) + "]",
                      "\\cf" + NumberText(static_cast<std::int64_t>(n)) + " ");
  }
  static constexpr std::string_view kStyleTags[][2] = {
      {"[B]", "\\b "}, {"[/B]", "\\b0 "}, {"[I]", "\\i "}, {"[/I]", "\\i0 "}, {"[U]", "\\ul "}, {"[/U]", "\\ul0 "},
  };
  for (const auto& t : kStyleTags) body = ReplaceTag(body, t[0], t[1]);
  body = ReplaceOpenTags(std::move(body), "[H:", HighlightControl);
  int open = 0;
  body = CloseHighlights(body, open);
  static constexpr std::string_view kLayoutTags[][2] = {
      {"[C]", "\\pard\\qc "}, {"[R]", "\\pard\\qr "}, {"[L]", "\\pard "},   {"[J]", "\\pard\\qj "},
      {"[EOL]", "\\line "},   {"[EOP]", "\\par "},    {"[EO\xA7]", "\\par "}, {"[NP]", "\\page "},
  };
  for (const auto& t : kLayoutTags) body = ReplaceTag(body, t[0], t[1]);

  std::string doc(RtfHeader());
  doc += body;
  doc.append(static_cast<std::size_t>(open), '}');
  doc += "} ";
  return doc;
}

}  // namespace tw
