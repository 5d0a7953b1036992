#include "editors/markup_to_rtf.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tw {
namespace {

constexpr std::string_view kClose = "} ";

// What the converter made of the markup itself: the document without its
// header and its closing "} ".
std::string Body(std::string_view markup) {
  std::string rtf = MarkupToRtf(markup);
  std::string_view header = RtfHeader();
  EXPECT_EQ(rtf.compare(0, header.size(), header), 0);
  EXPECT_GE(rtf.size(), header.size() + kClose.size());
  EXPECT_EQ(rtf.substr(rtf.size() - kClose.size()), kClose);
  return rtf.substr(header.size(), rtf.size() - header.size() - kClose.size());
}

// True when the braces of the document nest properly, "\x" escapes aside,
// and the outermost group closes exactly at the final "}" before the blank.
bool WellFormed(std::string_view rtf) {
  int depth = 0;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    char c = rtf[i];
    if (c == '\\') {
      if (i + 1 == rtf.size()) return false;
      ++i;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (--depth < 0) return false;
      if (depth == 0 && i + 2 != rtf.size()) return false;
    }
  }
  return depth == 0;
}

TEST(MarkupToRtfTest, HeaderIsFixed) {
  std::string_view header = RtfHeader();
  EXPECT_EQ(header.size(), 712u);
  EXPECT_TRUE(header.starts_with("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\deflangfe1033\r\n{\\fonttbl{\\f0\\fmodern"));
  EXPECT_NE(header.find("{\\f3\\fmodern\\fprq1\\fcharset0 Lucida CONSOLE;}\r\n"), std::string_view::npos);
  EXPECT_NE(header.find("{\\colortbl \r\n;\\red128\\green0\\blue0\r\n"), std::string_view::npos);
  EXPECT_NE(header.find(";\\red255\\green255\\blue255;}\r\n\\cf1\\f0\\fs11 \r\n"), std::string_view::npos);
  EXPECT_EQ(header.find("\\red0\\green0\\blue0"), std::string_view::npos) << "Black is the automatic colour";
  EXPECT_TRUE(header.ends_with("\\cf1\\f0\\fs11 \r\n"));
  EXPECT_EQ(MarkupToRtf(""), std::string(header) + "} ");
}

struct Case {
  std::string markup;
  std::string body;
};

TEST(MarkupToRtfTest, TagsBecomeControlWords) {
  const std::vector<Case> cases = {
      {"[b]Bold[/b] text", "\\b Bold\\b0  text"},
      {"[i]x[/I][U]y[/u]", "\\i x\\i0 \\ul y\\ul0 "},
      {"[black][font:o,10]Hello", "\\cf0 \\f5 \\fs20 Hello"},
      {"[FONT:Z,12]", "\\f1 \\fs24 "},
      {"[FONT:C,7][FONT:C,72]", "\\f0 \\fs14 \\f0 \\fs144 "},
      {"[FONT:C,6][FONT:C,73][FONT:C][FONT:]", ""},
      {"[FONT:C,8.5]|[FONT:C,9.5]", "\\f0 \\fs16 |\\f0 \\fs20 "},
      {"[font:a;12][Font:L, 9][FONT:g,12][font:T,-8]", "\\f2 \\fs24 \\f3 \\fs18 \\f4 \\fs24 "},
      {"[Red][RED][red] [gray]", "\\cf9 \\cf9 \\cf9  [gray]"},
      {"[H:Yellow]note[/H]", "{\\highlight11 note}"},
      {"[h:aqua]a[/h] [H:black]b[/H]", "{\\highlight14 a} {\\highlight0 b}"},
      {"C:\\temp", "C:\\\\temp"},
      {"[*] item", "\x07  item"},
      {"[Eol][EOL][eol]", "\\line \\line \\line "},
      {"[C][R][L][J]", "\\pard\\qc \\pard\\qr \\pard \\pard\\qj "},
      {"[EOP][eo\xA7][np]", "\\par \\par \\page "},
      {"caf\xE9 \x80", "caf\xE9 \x80"},
      {"[IMAGE] [x] [*", "[IMAGE] [x] [*"},
      // A backslash before a tag stays a backslash.
      {"\\[b]", "\\\\\\b "},
      // Removing a tag joins its neighbours; later kinds see the new tag.
      {"[B[FONT:C,99]]", "\\b "},
      {"[FO[font:c,99]NT:C,10]", "\\f0 \\fs20 "},
      {"[E[H:Pink]OL]", "\\line "},
      // A tag runs to the first "]" after its start, whatever lies between.
      {"[FONT:[FONT:C,10]x", "x"},
      {"[FONT:C,10 [b]x", "\\f0 \\fs20 x"},
  };
  for (const Case& c : cases) EXPECT_EQ(Body(c.markup), c.body) << c.markup;
}

TEST(MarkupToRtfTest, EveryColourNameIsItsNumber) {
  const auto& colours = MarkupColours();
  ASSERT_EQ(colours[7].name, "Grey");
  for (std::size_t n = 0; n < colours.size(); ++n) {
    std::string name(colours[n].name);
    EXPECT_EQ(Body("[" + name + "]"), "\\cf" + std::to_string(n) + " ") << name;
    EXPECT_EQ(RtfHeader().find(colours[n].rtfEntry) != std::string_view::npos, n != 0) << name;
  }
}

// Decisions where the markup would otherwise break the document's groups.
TEST(MarkupToRtfTest, DocumentStaysWellFormed) {
  const std::vector<Case> cases = {
      // Braces typed in the markup are shown, not taken as groups.
      {"{a}}", "\\{a\\}\\}"},
      {"\\{", "\\\\\\{"},
      // A [/H] that closes nothing is dropped, also after an [H:] that was not a colour.
      {"[/H]a[H:Red]b[/H][/h]", "a{\\highlight9 b}"},
      {"[H:Pink]x[/H]", "x"},
      {"[/[/H]H]", ""},
      {"[H:Red]a[H:Blue]b[/H]c[/H]", "{\\highlight9 a{\\highlight12 b}c}"},
      // Unfinished tags stay as text.
      {"[FONT:C,10 and [H:Red", "[FONT:C,10 and [H:Red"},
      {"[b][FONT:C,10", "\\b [FONT:C,10"},
  };
  for (const Case& c : cases) EXPECT_EQ(Body(c.markup), c.body) << c.markup;

  // An open highlight is closed before the document's own closing brace.
  EXPECT_EQ(MarkupToRtf("[H:Red]x[H:Lime]y"), std::string(RtfHeader()) + "{\\highlight9 x{\\highlight10 y}}} ");
}

TEST(MarkupToRtfTest, AnyMarkupGivesAWellFormedDocument) {
  const std::vector<std::string> pieces = {"[", "]", "{", "}", "\\", "[H:", "[/H]", "[/h]", "H]", "[FONT:",
                                           "C,10", "Red", "red]", "[b]", "[EOL]", "E", "OL]", "x", " ", "\xA7"};
  std::mt19937 random(12345);
  for (int round = 0; round < 3000; ++round) {
    std::string markup;
    int count = static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) markup += pieces[random() % pieces.size()];
    std::string rtf = MarkupToRtf(markup);
    ASSERT_TRUE(WellFormed(rtf)) << markup;
    ASSERT_EQ(rtf.compare(0, RtfHeader().size(), RtfHeader()), 0) << markup;
  }
}

TEST(MarkupToRtfTest, LargeUnfinishedInputsEnd) {
  std::string opens;
  for (int i = 0; i < 20000; ++i) opens += "[FONT:[H:[EO";
  std::string rtf = MarkupToRtf(opens);
  EXPECT_EQ(rtf, std::string(RtfHeader()) + opens + "} ");

  std::string strays;
  for (int i = 0; i < 20000; ++i) strays += "[/[/H]H]}";
  EXPECT_TRUE(WellFormed(MarkupToRtf(strays)));
}

}  // namespace
}  // namespace tw
