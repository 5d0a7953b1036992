#include "text/short_pattern.h"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

TEST(ShortPattern, MatchesWhereTheBytesStandAndNowhereElse) {
  // Patterns of one to eight bytes compared in one load, longer ones and
  // the empty one byte by byte; high bytes, and every place up to the end.
  const std::string patterns[] = {"", "S", "SK", "SKI\xC9", "STAMINA", "SKILLSTA", "ENDURANCES", "\xFF\xFF"};
  for (const std::string& bytes : patterns) {
    const ShortPattern pattern(bytes);
    EXPECT_EQ(pattern.size(), bytes.size());
    for (const std::string& text :
         {std::string(), "xx" + bytes + "yy", bytes + bytes, std::string("SKILLSTAMINA\xC9\xFF\xFF"), bytes}) {
      for (std::size_t at = 0; at <= text.size() + 1; ++at) {
        const bool want = at <= text.size() && text.compare(at, bytes.size(), bytes) == 0;
        ASSERT_EQ(pattern.At(text, at), want) << testing::PrintToString(bytes) << " in "
                                              << testing::PrintToString(text) << " at " << at;
      }
    }
  }
}

TEST(ShortPattern, AWordOfTextThatOnlyStartsWithThePattern) {
  const ShortPattern pattern("ILL");
  EXPECT_TRUE(pattern.At("xILL-SKILL", 1));
  EXPECT_FALSE(pattern.At("xIL-", 1));
  EXPECT_FALSE(pattern.At("xIL", 1));  // fewer bytes left than the pattern has
}

}  // namespace
}  // namespace tw
