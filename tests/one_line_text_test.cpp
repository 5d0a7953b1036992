// User text in messages: one line of valid UTF-8, however it was written.
#include "conversion/one_line_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

TEST(OneLineText, EscapesWhatWouldBreakOrGarbleALine) {
  const struct {
    std::string text, shown;
  } cases[] = {
      {"turn to", "turn to"},
      {"to\nzap", "to\\nzap"},
      {"a\r\n\tb", "a\\r\\n\\tb"},
      {std::string("\x01\x1B\x7F", 3) + std::string(1, '\0'), "\\x01\\x1B\\x7F\\x00"},
      {"back\\slash \"quoted\"", "back\\slash \"quoted\""},  // for reading: left as written
      {"caf\xC3\xA9 \xE2\x80\x89 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x80\x89 \xF0\x9F\x98\x80"},
      {"\xC2\x85 \xC2\x9F \xE2\x80\xA8 \xE2\x80\xA9", "\\u0085 \\u009F \\u2028 \\u2029"},
      {"\xFF" "a\xC3", "\\xFFa\\xC3"},                   // bytes of no sequence, one at the end cut short
      {"\xC0\xAF \xE0\x80\x80", "\\xC0\\xAF \\xE0\\x80\\x80"},  // overlong forms
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},               // a surrogate
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},      // above U+10FFFF
      {"\xE2\x82" "x", "\\xE2\\x82x"},                   // a sequence broken off
  };
  for (const auto& c : cases) EXPECT_EQ(OneLineText(c.text), c.shown) << c.text;
  EXPECT_EQ(QuotedOneLine("a\nb"), "\"a\\nb\"");
}

TEST(OneLineText, UnprintableCharacters) {
  for (char32_t c : {U'\0', U'\n', U'\x1F', U'\x7F', U'\x80', U'\x9F', U'\u2028', U'\u2029'}) {
    EXPECT_TRUE(IsUnprintable(c)) << static_cast<unsigned>(c);
  }
  for (char32_t c : {U' ', U'~', U'\xA0', U'\xE9', U'\u2009', U'\uFFFD', U'\U0001F600'}) {
    EXPECT_FALSE(IsUnprintable(c)) << static_cast<unsigned>(c);
  }
}

}  // namespace
}  // namespace tw
