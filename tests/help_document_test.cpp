/*
 * Checks the built-in manual twice: first as markup, for its chapter headings, links, spacing and
 * plain ASCII content, then as RTF, which must equal the converted markup with no known tag left
 * over.
 */
#include "editors/help_document.h"

#include <gtest/gtest.h>

#include <string>

#include "editors/markup_to_rtf.h"
#include "text/text.h"

namespace tw {
namespace {

std::size_t Count(std::string_view text, std::string_view find) {
  std::size_t n = 0;
  // The search resumes after the whole match, so matches never overlap: "aa" is found once in
  // "aaa".
  for (std::size_t at = FindText(text, find); at != kNotFound; at = FindText(text, find, at + find.size())) ++n;
  return n;
}

TEST(HelpDocumentTest, IsAssembledFromItsChapters) {
  std::string doc = HelpDocumentMarkup();
  EXPECT_TRUE(doc.starts_with("[black][font:o,10][b]Talewright[/b] is a "));
  EXPECT_TRUE(doc.ends_with("[eol][eop]"));
  EXPECT_EQ(doc.find('\n'), std::string::npos) << "every line feed is written as [eol]";
  for (std::string_view heading : {"1. Basic usage", "2. LDV emulator", "3. Pre-processing options",
                                   "4. Post-processing options", "5. Advanced usage : Bitmaps",
                                   "6. Command-line converter", "7. Settings and language files"}) {
    // Each chapter stands after an empty line, as a bold line of its own.
    EXPECT_NE(doc.find("[eol][eol][b]" + std::string(heading) + "[/b][eol]"), std::string::npos) << heading;
  }
  EXPECT_EQ(Count(doc, "://"), 3u) << "the maker's site, the engine's source and the program's site";
  EXPECT_NE(doc.find("[red]"), std::string::npos);
  EXPECT_NE(doc.find("[eol][eol][eol]"), std::string::npos) << "two empty lines before the closing credit";
  // The casts matter where char is signed: a byte such as 0xE9 would be negative there and would
  // pass the upper limit below unnoticed.
  for (char c : doc) EXPECT_GE(static_cast<unsigned char>(c), 32u);
  for (char c : doc) EXPECT_LT(static_cast<unsigned char>(c), 128u);
}

TEST(HelpDocumentTest, RtfIsTheConvertedMarkup) {
  std::string rtf = HelpDocumentRtf();
  EXPECT_EQ(rtf, MarkupToRtf(HelpDocumentMarkup()));
  EXPECT_TRUE(rtf.ends_with("\\line \\par } "));
  // Every tag was understood; bracketed words of the text remain.
  std::string upper = UpperText(rtf);
  // The search runs on the upper-cased RTF, so one spelling finds a leftover [b] as well as [B].
  // "[FONT:" stays open because its parameters vary.
  for (std::string_view tag : {"[EOL]", "[EOP]", "[B]", "[/B]", "[I]", "[/I]", "[*]", "[RED]", "[BLACK]", "[FONT:"}) {
    EXPECT_EQ(upper.find(tag), std::string::npos) << tag;
  }
  EXPECT_NE(rtf.find("[IMAGE]"), std::string::npos);
  EXPECT_NE(rtf.find("\x07 "), std::string::npos) << "bullet items";
  EXPECT_EQ(Count(rtf, "{"), Count(rtf, "}")) << "the manual has no braces of its own";
}

}  // namespace
}  // namespace tw
