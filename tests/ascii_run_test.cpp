#include "text/ascii_run.h"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

// Runs of every length from every start, ended by high bytes of each kind or
// by the text's end; 0x7F is still ASCII.
TEST(AsciiRun, EndsAtTheFirstHighByte) {
  for (std::size_t plain = 0; plain < 26; ++plain) {
    for (const char* rest : {"", "\x80", "\xFF" "abc", "\xE9" "\x7F", "\xC3\xA9"}) {
      std::string text;
      for (std::size_t i = 0; i < plain; ++i) text += static_cast<char>(i % 2 ? 0x7F : 'a' + i);
      text += rest;
      for (std::size_t from = 0; from <= plain; ++from) {
        ASSERT_EQ(AsciiRunEnd(text, from), plain) << testing::PrintToString(text) << " from " << from;
      }
    }
  }
}

}  // namespace
}  // namespace tw
