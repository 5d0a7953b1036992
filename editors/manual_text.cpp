#include "editors/manual_text.h"

#include <string>

#include "editors/markup_to_rtf.h"
#include "text/codepage.h"
#include "text/text.h"

namespace tw {
namespace {

// True when `text` holds `tag` (upper case) at `at`, letter case ignored.
bool TagAt(std::string_view text, std::size_t at, std::string_view tag) {
  if (text.size() - at < tag.size()) return false;
  for (std::size_t i = 0; i < tag.size(); ++i) {
    if (UpperByte(text[at + i]) != tag[i]) return false;
  }
  return true;
}

// Tags that only style the text: they leave nothing behind.
constexpr std::string_view kStyleTags[] = {"[B]", "[/B]", "[I]", "[/I]", "[U]", "[/U]", "[/H]",
                                           "[C]", "[R]",  "[L]", "[J]"};

void EndLine(std::string& out) {
  if (!out.empty() && out.back() != '\n') out += '\n';
}

}  // namespace

std::string ManualPlainText(std::string_view markup) {
  std::string out;
  out.reserve(markup.size());
  std::size_t i = 0;
  std::size_t close = markup.find(']');  // the first "]" at or after the last tag looked at
  while (i < markup.size()) {
    if (markup[i] != '[') {
      out += markup[i++];
      continue;
    }
    std::size_t length = 0;  // of the tag found at i, 0 for none
    if (markup.compare(i, 3, "[*]") == 0) {
      out += "- ";
      length = 3;
    } else if (TagAt(markup, i, "[EOL]")) {
      out += '\n';
      length = 5;
    } else if (TagAt(markup, i, "[EOP]") || TagAt(markup, i, "[EO\xA7]")) {
      EndLine(out);
      length = 5;
    } else if (TagAt(markup, i, "[NP]")) {
      EndLine(out);
      out += '\n';
      length = 4;
    } else if (TagAt(markup, i, "[FONT:") || TagAt(markup, i, "[H:")) {
      // Kept across tags so that many unfinished ones cost one scan.
      if (close != std::string_view::npos && close < i) close = markup.find(']', i);
      if (close != std::string_view::npos) length = close - i + 1;  // else unfinished: stays as text
    } else {
      for (std::string_view tag : kStyleTags) {
        if (TagAt(markup, i, tag)) length = tag.size();
      }
      for (const MarkupColour& colour : MarkupColours()) {
        std::string tag = "[" + UpperText(colour.name) + "]";
        if (TagAt(markup, i, tag)) length = tag.size();
      }
    }
    if (length == 0) {
      out += markup[i++];
    } else {
      i += length;
    }
  }
  return Windows1252ToUtf8(out);
}

}  // namespace tw
