#include "conversion/book_job.h"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

// Each CR LF of the preview becomes LF, and only those: a lone CR stays, as
// does the CR before a CR LF.  The Windows-1252 bytes become UTF-8.
TEST(PreviewFileText, LinesEndWithLfInUtf8) {
  const struct {
    std::string preview, file;
  } cases[] = {
      {"", ""},
      {"1\r\n[IMAGE]\r\n\r\n", "1\n[IMAGE]\n\n"},
      {"a\rb\r\r\nc\r", "a\rb\r\nc\r"},
      {"caf\xE9 \x80\r\n\x93" "x\x94", "caf\xC3\xA9 \xE2\x82\xAC\n\xE2\x80\x9Cx\xE2\x80\x9D"},
  };
  for (const auto& [preview, file] : cases) EXPECT_EQ(PreviewFileText(preview), file) << preview;
}

}  // namespace
}  // namespace tw
