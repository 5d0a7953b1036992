/*
 * Checks the turning of tag markup into plain UTF-8 text, first on small inputs with exact
 * results, then on the whole help document.
 */
#include "editors/manual_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/help_document.h"

namespace tw {
namespace {

TEST(ManualTextTest, TagsBecomePlainText) {
  struct Case {
    std::string markup, text;
  };
  // A paragraph end adds an LF only where text stands on the current line: in "b[eol][eop]c" the
  // [eol] has already ended the line, so one LF results, and a leading [eop] gives nothing.
  const std::vector<Case> cases = {
      {"[b]Bold[/b] text", "Bold text"},
      {"[BLACK][font:o,10]Hi[Red]!", "Hi!"},
      {"a[eol]b[EOL]", "a\nb\n"},
      {"a[eop]b[eol][eop]c[eo\xA7]", "a\nb\nc\n"},
      {"[eop]a[np]b", "a\n\nb"},
      {"[*]one[eol][*]two", "- one\n- two"},
      {"[H:Yellow]x[/h][C][r][L][j][u]y[/U][i]z[/I]", "xyz"},
      {"[IMAGE] [gray] [x] [*", "[IMAGE] [gray] [x] [*"},
      {"[FONT:C,10 and [H:Red", "[FONT:C,10 and [H:Red"},
      {"caf\xE9 \x80 C:\\temp {}", "caf\xC3\xA9 \xE2\x82\xAC C:\\temp {}"},
  };
  for (const Case& c : cases) EXPECT_EQ(ManualPlainText(c.markup), c.text) << c.markup;
}

TEST(ManualTextTest, HelpDocumentReadsAsText) {
  std::string text = ManualPlainText(HelpDocumentMarkup());
  EXPECT_TRUE(text.starts_with("Talewright is a "));
  // Together these two ask for exactly one LF at the end.
  EXPECT_TRUE(text.ends_with("\n"));
  EXPECT_FALSE(text.ends_with("\n\n"));
  EXPECT_NE(text.find("\n\n1. Basic usage\n"), std::string::npos);
  EXPECT_NE(text.find("\n- "), std::string::npos);
  EXPECT_EQ(text.find("[eol]"), std::string::npos);
  EXPECT_EQ(text.find("[b]"), std::string::npos);
}

}  // namespace
}  // namespace tw
