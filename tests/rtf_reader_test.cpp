#include "editors/rtf_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "editors/help_document.h"
#include "editors/markup_to_rtf.h"
#include "text/text.h"

namespace tw {
namespace {

std::string Hex(const RtfColour& c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", c.red, c.green, c.blue);
  return text;
}

// The document in one line: paragraphs joined by " | ", each opened by <c>,
// <r>, <j> or <page> when it is so; a run with formatting is written
// <attributes>text</>, a plain one as its text.  Fonts and sizes are left out.
std::string Describe(const RtfDocument& document) {
  std::string out;
  for (std::size_t p = 0; p < document.paragraphs.size(); ++p) {
    const RtfParagraph& paragraph = document.paragraphs[p];
    if (p > 0) out += " | ";
    if (paragraph.pageBreakBefore) out += "<page>";
    switch (paragraph.alignment) {
      case RtfAlignment::kLeft: break;
      case RtfAlignment::kCentre: out += "<c>"; break;
      case RtfAlignment::kRight: out += "<r>"; break;
      case RtfAlignment::kJustified: out += "<j>"; break;
    }
    for (const RtfRun& run : paragraph.runs) {
      std::vector<std::string> attributes;
      if (run.bold) attributes.push_back("b");
      if (run.italic) attributes.push_back("i");
      if (run.underline) attributes.push_back("u");
      if (run.link) attributes.push_back("link");
      if (run.colour) attributes.push_back("cf=" + Hex(*run.colour));
      if (run.highlight) attributes.push_back("hl=" + Hex(*run.highlight));
      if (attributes.empty()) {
        out += run.text;
        continue;
      }
      out += "<";
      for (std::size_t a = 0; a < attributes.size(); ++a) out += (a > 0 ? "," : "") + attributes[a];
      out += ">" + run.text + "</>";
    }
  }
  return out;
}

// The markup as the help window reads it, in the automatic colour as the
// manual starts.
std::string ReadMarkup(const std::string& markup) { return Describe(ReadRtf(MarkupToRtf("[black]" + markup))); }

struct Case {
  std::string input;
  std::string expected;
};

TEST(RtfReaderTest, ReadsEveryKindOfTagTheConverterWrites) {
  const std::vector<Case> cases = {
      {"", ""},
      // The blank after a control word is its delimiter, not text.
      {"[b]Bold[/b] text", "<b>Bold</> text"},
      {"[i]a[/i][u]b[/u]c", "<i>a</><u>b</>c"},
      {"[red]r[Navy]n[black]k", "<cf=FF0000>r</><cf=000080>n</>k"},
      // Closing a group gives back the formatting it started with.
      {"[H:Yellow]a[H:Red]b[/H]c[/H]d", "<hl=FFFF00>a</><hl=FF0000>b</><hl=FFFF00>c</>d"},
      {"[H:Aqua][b][red]x[/H]y", "<b,cf=FF0000,hl=00FFFF>x</>y"},
      {"[*]item", "\x95 item"},
      {"C:\\temp {x}", "C:\\temp {x}"},
      {"caf\xE9 \x80", "caf\xE9 \x80"},
      {"a[eol]b", "a\nb"},
      {"[c]a[eop][r]b[eop][j]c[eop][l]d", "<c>a | <r>b | <j>c | d"},
      // A paragraph takes the formatting that holds at its end, and keeps it
      // for the next one until a \pard.
      {"a[c]b[eop]c", "<c>ab | <c>c"},
      {"a[np]b", "a | <page>b"},
      {"a[eop]", "a"},
      {"a[eop][eop]", "a | "},
      {"see https://x.org/a. now", "see <link>https://x.org/a</>. now"},
      {"[b]www.x.[/b]org (mailto:me@x.org)", "<b,link>www.x.</><link>org</> (<link>mailto:me@x.org</>)"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadMarkup(c.input), c.expected) << c.input;
}

TEST(RtfReaderTest, TakesFontsAndColoursFromTheHeader) {
  RtfDocument document = ReadRtf(MarkupToRtf("a[font:g,12]b[font:l,8]c[font:o,10]d[font:z,7.5]e"));
  ASSERT_EQ(document.paragraphs.size(), 1u);
  const std::vector<RtfRun>& runs = document.paragraphs[0].runs;
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].font, (RtfFont{"Courier New", RtfFontFamily::kModern, true}));
  EXPECT_EQ(runs[0].halfPoints, 11);
  EXPECT_EQ(runs[0].colour, (RtfColour{128, 0, 0}));
  EXPECT_EQ(runs[1].font, (RtfFont{"Georgia", RtfFontFamily::kRoman, false}));
  EXPECT_EQ(runs[1].halfPoints, 24);
  EXPECT_EQ(runs[2].font, (RtfFont{"Lucida CONSOLE", RtfFontFamily::kModern, true}));
  EXPECT_EQ(runs[2].halfPoints, 16);
  EXPECT_EQ(runs[3].font, (RtfFont{"Open Sans", RtfFontFamily::kAny, false}));
  EXPECT_EQ(runs[3].halfPoints, 20);
  EXPECT_EQ(runs[4].font.name, "Times New Roman");
  EXPECT_EQ(runs[4].halfPoints, 16);
  for (const RtfRun& run : runs) EXPECT_EQ(run.colour, (RtfColour{128, 0, 0}));
}

// Every run carries its font's name: a long one is cut, so that the document
// stays about the size of its input.
TEST(RtfReaderTest, CutsLongFontNames) {
  const std::string a64(64, 'A');
  const std::vector<Case> cases = {
      {"   " + a64 + "BBB  ", a64},
      {std::string(60, 'A') + "     B", std::string(60, 'A')},
      {" Open Sans ", "Open Sans"},
      {"   ", ""},
  };
  for (const Case& c : cases) {
    RtfDocument document = ReadRtf("{\\rtf1{\\fonttbl{\\f0" + c.input + ";}}x}");
    ASSERT_EQ(document.paragraphs.size(), 1u);
    EXPECT_EQ(document.paragraphs[0].runs.at(0).font.name, c.expected) << c.input;
  }
}

TEST(RtfReaderTest, SkipsWhatItDoesNotKnow) {
  std::string deep(100000, '{');
  deep += "\\b x";
  deep += std::string(100000, '}');
  const std::vector<Case> cases = {
      {"", ""},
      {"{\\rtf1 a\\foo b\\unknown12 c\\x-5 d}", "abcd"},
      {"{\\rtf1 a{\\*\\shpinst hidden}b{\\info{\\title T}}c{\\stylesheet{\\s0 Normal;}}d}", "abcd"},
      {"{\\rtf1 x{\\*\\unknowndestination {\\b y}z}w}", "xw"},
      {"{\\rtf1 \\'e9\\'zz\\'4}", "\xE9zz4"},
      {"{\\rtf1 \\u8364?\\u-3?\\uc0\\u8226 x}", "\x80?\x95x"},
      {"{\\rtf1 {\\uc2\\u8364\\'80\\'80\\u8364\\foo?}??}", "\x80\x80??"},
      {"{\\rtf1 a\\line\\tab b\\~c\\-d\\_e\\emdash\\ldblquote}", "a\n\tb\xA0" "cd-e\x97\x93"},
      {"{\\rtf1 \\plain\\b a\\plain b}", "<b>a</>b"},
      {"{\\rtf1{\\colortbl;\\red1\\green2\\blue300;;}\\cf1 a\\cf2 b\\cf9 c\\highlight1 d\\highlight0 e}",
       "<cf=0102FF>a</>bc<hl=0102FF>d</>e"},
      // Control bytes of the text other than the list-item mark show nothing.
      {"{\\rtf1 a\x01\x07\x7F\r\nb}", "a\x95" "b"},
      // Truncated, unbalanced and trailing input.
      {"{\\rtf1 {\\b a", "<b>a</>"},
      {"{\\rtf1 a\\", "a"},
      {"}}a{\\b b}c", "a<b>b</>"},
      {"{\\rtf1 a} trailing", "a"},
      {"{\\rtf1 \\bin5 {{{{{b}", "b"},
      {"{\\rtf1 \\bin999999 x}", ""},
      {"{\\rtf1 \\fs-4 \\fs99999999999 \\cf-1 \\f7 x}", "x"},
      // A huge parameter stays huge: not 0, which would turn the bold off.
      {"{\\rtf1 \\b4294967296 x\\b0 y\\b-4294967296 z}", "<b>x</>y<b>z</>"},
      {deep, "<b>x</>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(ReadRtf(c.input)), c.expected) << c.input.substr(0, 80);
}

// Random mixtures of RTF pieces: the reader always ends, and its runs keep
// their promises.
TEST(RtfReaderTest, AnyInputGivesCleanRuns) {
  const std::vector<std::string> pieces = {"{", "}", "\\", "\\b", "\\b0", " ", "x", "\\'", "e9", "\\u", "-",
                                           "65", "\\par", "\\line", "\\*", "\\fonttbl", "\\f1", ";", "\\colortbl",
                                           "\\red9", "\\cf1", "\\highlight1", "\\bin", "3", "\x07", "\x01",
                                           "\\pard\\qc", "\\page", "www.", "http://a", ".", "\r\n"};
  std::mt19937 random(4242);
  for (int round = 0; round < 3000; ++round) {
    std::string rtf;
    int count = static_cast<int>(random() % 60);
    for (int i = 0; i < count; ++i) rtf += pieces[random() % pieces.size()];
    RtfDocument document = ReadRtf(rtf);
    for (const RtfParagraph& paragraph : document.paragraphs) {
      for (std::size_t r = 0; r < paragraph.runs.size(); ++r) {
        const RtfRun& run = paragraph.runs[r];
        ASSERT_FALSE(run.text.empty()) << rtf;
        for (char c : run.text) {
          auto u = static_cast<unsigned char>(c);
          ASSERT_TRUE(u >= 32 ? u != 127 : (c == '\n' || c == '\t')) << rtf;
        }
      }
      for (const TextRange& link : FindWebAddresses(ParagraphText(paragraph))) {
        std::size_t offset = 0;
        for (const RtfRun& run : paragraph.runs) {
          bool inside = offset >= link.start && offset < link.start + link.size;
          if (inside) {
            ASSERT_TRUE(run.link) << rtf;
          }
          offset += run.text.size();
        }
      }
    }
  }
}

TEST(RtfReaderTest, ShowsTheWholeManual) {
  RtfDocument document = ReadRtf(HelpDocumentRtf());
  ASSERT_FALSE(document.paragraphs.empty());
  std::string text;
  std::vector<std::string> bold, links;
  bool red = false;
  for (const RtfParagraph& paragraph : document.paragraphs) {
    for (const RtfRun& run : paragraph.runs) {
      text += run.text;
      if (run.bold) bold.push_back(run.text);
      if (run.link) links.push_back(run.text);
      red = red || run.colour == RtfColour{255, 0, 0};
      EXPECT_EQ(run.font.name, "Open Sans") << run.text;
      EXPECT_EQ(run.halfPoints, 20) << run.text;
    }
  }
  EXPECT_EQ(text.find('\\'), std::string::npos) << "no control word is shown";
  EXPECT_EQ(text.find('['), text.find("[IMAGE]")) << "no tag is shown";
  EXPECT_NE(text.find("\n\x95 the .LDV book file"), std::string::npos);
  EXPECT_NE(std::find(bold.begin(), bold.end(), "1. Basic usage"), bold.end());
  EXPECT_NE(std::find(bold.begin(), bold.end(), "5. Advanced usage : Bitmaps"), bold.end());
  EXPECT_TRUE(red);
  EXPECT_GE(links.size(), 3u);
  for (const std::string& link : links) EXPECT_TRUE(link.starts_with("https://")) << link;
}

TEST(RtfReaderTest, FindsWebAddresses) {
  struct AddressCase {
    std::string text;
    std::vector<std::string> addresses;
  };
  const std::vector<AddressCase> cases = {
      {"see https://a.org/x.", {"https://a.org/x"}},
      {"(www.b.com),", {"www.b.com"}},
      {"http://w.org/Foo_(bar)) and FTP://f.org/?q=1!", {"http://w.org/Foo_(bar)", "FTP://f.org/?q=1"}},
      {"MAILTO:me@x.org; file:///tmp/a", {"MAILTO:me@x.org", "file:///tmp/a"}},
      {"a\"http://q.org\"b <www.r.org>", {"http://q.org", "www.r.org"}},
      {"http://a.org\nnext\thttp://b.org\xA0z", {"http://a.org", "http://b.org"}},
      {"xhttp://a.org \xE9www.b.org 9www.c.org", {}},
      {"http:// and www. and https://.", {}},
  };
  for (const AddressCase& c : cases) {
    std::vector<std::string> found;
    for (const TextRange& range : FindWebAddresses(c.text)) found.push_back(c.text.substr(range.start, range.size));
    EXPECT_EQ(found, c.addresses) << c.text;
  }
}

// The rule of FindWebAddresses as plainly as it reads: every byte is tried as
// a start, and the brackets of the address are counted afresh for each
// closing one that may be cut from its end.
std::vector<TextRange> AddressesByTheRule(std::string_view text) {
  const std::vector<std::string_view> prefixes = {"http://", "https://", "ftp://", "file://", "mailto:", "www."};
  auto ends = [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 32 || u == 127 || u == 160 || c == '"' || c == '<' || c == '>';
  };
  std::vector<TextRange> found;
  std::size_t at = 0;
  while (at < text.size()) {
    char before = at > 0 ? text[at - 1] : ' ';
    std::string head = LowerText(text.substr(at, 8));
    auto prefix =
        std::find_if(prefixes.begin(), prefixes.end(), [&](std::string_view p) { return head.starts_with(p); });
    if (IsDigit(before) || UpperByte(before) != LowerByte(before) || prefix == prefixes.end()) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && !ends(text[end])) ++end;
    while (end > at) {
      std::string_view address = text.substr(at, end - at);
      std::size_t closer = std::string_view(")]}").find(address.back());
      bool open = closer != std::string_view::npos &&
                  std::count(address.begin(), address.end(), "([{"[closer]) <
                      std::count(address.begin(), address.end(), address.back());
      if (!open && std::string_view(".,;:!?'").find(address.back()) == std::string_view::npos) break;
      --end;
    }
    // The search goes on after the address, or after a bare prefix.
    bool isAddress = end - at > prefix->size();
    if (isAddress) found.push_back({at, end - at});
    at = isAddress ? end : at + prefix->size();
  }
  return found;
}

TEST(RtfReaderTest, FindsWebAddressesByTheRuleInAnyText) {
  const std::vector<std::string> pieces = {"http://", "HTTPS://", "ftp://", "File://", "mailto:", "www.", "WwW.",
                                           "http:/", "ww", "x", "9", "\xE9", "(", ")", "[", "]", "{", "}", ".", ",",
                                           ";", ":", "!", "?", "'", "/", " ", "\"", "<", ">", "\n", "\xA0", "\x7F"};
  std::mt19937 random(1234);
  for (int round = 0; round < 50000; ++round) {
    std::string text;
    int count = static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) {
      // Mostly the pieces an address is made of, now and then any byte.
      text += round % 5 == 0 ? std::string(1, static_cast<char>(random())) : pieces[random() % pieces.size()];
    }
    ASSERT_EQ(FindWebAddresses(text), AddressesByTheRule(text)) << text;
  }
}

// A long run of brackets is cut from an address in one pass over it: counted
// afresh for each bracket, a megabyte of them would take minutes.
TEST(RtfReaderTest, CutsLongRunsOfBracketsFromAddresses) {
  const std::string closers(1 << 20, ')');
  const std::string nested = std::string(1 << 19, '(') + std::string(1 << 19, ')');
  struct LongCase {
    std::string text;
    std::vector<TextRange> addresses;
  };
  const std::vector<LongCase> cases = {
      {"see http://a.org/x" + closers, {{4, 14}}},
      {"www." + closers + " www.b", {{closers.size() + 5, 5}}},
      {"www.x/" + nested + ")].", {{0, 6 + nested.size()}}},
  };
  for (const LongCase& c : cases) EXPECT_EQ(FindWebAddresses(c.text), c.addresses) << c.text.substr(0, 20);

  RtfDocument document = ReadRtf("{\\rtf1 see www.x.org" + closers + "}");
  ASSERT_EQ(document.paragraphs.size(), 1u);
  const std::vector<RtfRun>& runs = document.paragraphs[0].runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].text, "www.x.org");
  EXPECT_TRUE(runs[1].link);
  EXPECT_EQ(runs[2].text, closers);
  EXPECT_FALSE(runs[2].link);
}

}  // namespace
}  // namespace tw
