/*
 * Checks that CopyAscii returns the length of the leading ASCII run, for runs of 0 to 25 bytes.
 */
#include "text/ascii_copy.h"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

TEST(AsciiCopy, CopiesUpToTheFirstHighByte) {
  for (std::size_t plain = 0; plain < 26; ++plain) {
    for (const char* rest : {"", "\x80", "\xFF" "abc", "\xE9" "\x7F"}) {
      std::string text;
      for (std::size_t i = 0; i < plain; ++i) text += static_cast<char>(i % 2 ? 0x7F : 'a' + i);
      text += rest;
      // The '#' filling and eight spare bytes reveal writes beyond the run, even past the text's
      // end.
      std::string to(text.size() + 8, '#');
      ASSERT_EQ(CopyAscii(text, to.data()), plain) << testing::PrintToString(text);
      // Nothing past the copied bytes is written.
      EXPECT_EQ(to, text.substr(0, plain) + std::string(to.size() - plain, '#')) << testing::PrintToString(text);
    }
  }
}

}  // namespace
}  // namespace tw
