#include "text/codepage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tw {
namespace {

// Exactly the bytes where Windows-1252 differs from Latin-1.
TEST(Codepage, HighControlRangeRoundTrips) {
  std::string all;
  for (int b = 0x80; b <= 0x9F; ++b) all += static_cast<char>(b);
  std::u32string wide = Windows1252ToWide(all);
  EXPECT_EQ(wide[0], U'\u20AC');      // euro sign
  EXPECT_EQ(wide[0x12], U'\u2019');   // right single quotation mark
  EXPECT_EQ(wide[0x1F], U'\u0178');   // Y with diaeresis
  for (int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_EQ(wide[undefined - 0x80], char32_t(undefined));
  EXPECT_EQ(WideToWindows1252(wide), all);
  EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
}

TEST(Codepage, EveryByteSurvivesUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
}

// A text of several pieces, ending at any place against them, is not moved
// to a doubled buffer at its end.
TEST(Codepage, Utf8DecodingTakesTheRoomOfTheText) {
  for (const std::size_t size : {std::size_t{1} << 18, (std::size_t{1} << 18) + 5, (std::size_t{1} << 18) - 1}) {
    for (const std::string& tail : {std::string(), std::string("caf\xC3\xA9")}) {
      const std::string utf8 = std::string(size, 'a') + tail;
      const std::string text = Utf8ToWindows1252(utf8);
      EXPECT_EQ(text.size(), size + (tail.empty() ? 0 : 4));
      EXPECT_LT(text.capacity(), utf8.size() + utf8.size() / 2) << size << tail;
    }
  }
}

TEST(Codepage, MissingCharactersBecomeOneQuestionMark) {
  EXPECT_EQ(Utf8ToWindows1252("\xE2\x86\x92"), "?");            // arrow
  EXPECT_EQ(Utf8ToWindows1252("a\xF0\x9F\x98\x80" "b"), "a?b");  // emoji outside the BMP
  EXPECT_EQ(Utf8ToWindows1252("\xC2\x80"), "?");                 // U+0080 has no byte
  EXPECT_EQ(Utf8ToWindows1252("caf\xC3\xA9"), "caf\xE9");
}

TEST(Codepage, MalformedUtf8BecomesReplacement) {
  EXPECT_EQ(Utf8ToWide("a\xFF" "b"), U"a\uFFFDb");
  EXPECT_EQ(Utf8ToWide("\xE2\x86"), U"\uFFFD");          // truncated at the end
  EXPECT_EQ(Utf8ToWide("\xC0\xAF"), U"\uFFFD\uFFFD");    // overlong
  EXPECT_EQ(Utf8ToWide("\xED\xA0\x80"), U"\uFFFD");      // surrogate
  EXPECT_EQ(Utf8ToWindows1252("\x80"), "?");
}

// The direct conversion takes runs of ASCII eight bytes at a time: characters
// and broken sequences on either side of those blocks must come out as the
// character-by-character path gives them.
TEST(Codepage, DirectConversionMatchesWidePath) {
  const char* pieces[] = {"a", "bcdefgh", "\xC3\xA9", "\xE2\x80\x99", "\xF0\x9F\x98\x80", "\xE2\x86", "\x80", "\xFF",
                          "\xC2", "\n", "0123456789"};
  std::uint32_t seed = 7;
  for (int round = 0; round < 400; ++round) {
    std::string text;
    const int count = round % 13;
    for (int k = 0; k < count; ++k) {
      seed = seed * 1103515245u + 12345u;
      text += pieces[(seed >> 16) % (sizeof pieces / sizeof *pieces)];
    }
    EXPECT_EQ(Utf8ToWindows1252(text), WideToWindows1252(Utf8ToWide(text))) << round;
  }
  // A text long enough to be converted in several pieces, with characters
  // and broken sequences across the places where the pieces meet.
  std::string text;
  while (text.size() < 300000) {
    seed = seed * 1103515245u + 12345u;
    text += pieces[(seed >> 16) % (sizeof pieces / sizeof *pieces)];
  }
  for (std::size_t cut : {65534, 65535, 65536, 131071}) {
    std::string shifted = text.substr(0, cut) + "\xE2\x80\x99" + text.substr(cut);
    EXPECT_EQ(Utf8ToWindows1252(shifted), WideToWindows1252(Utf8ToWide(shifted))) << cut;
  }
}

TEST(Codepage, TellsWhichCharactersHaveAWindows1252Form) {
  struct Case {
    char32_t c;
    bool has;
  };
  for (const Case& k : {Case{U'\0', true}, Case{U'a', true}, Case{U'?', true}, Case{U'\u00E9', true},
                        Case{U'\u00FF', true}, Case{U'\u20AC', true}, Case{U'\u2019', true}, Case{U'\u0178', true},
                        Case{U'\u0081', true},  // an undefined byte stands for itself
                        Case{U'\u0080', false}, Case{U'\u0100', false}, Case{U'\u2192', false},
                        Case{U'\u2009', false}, Case{U'\uFFFD', false}, Case{U'\U0001F600', false}}) {
    EXPECT_EQ(HasWindows1252Form(k.c), k.has) << std::hex << static_cast<std::uint32_t>(k.c);
  }
  // The same rule as the conversion's: exactly the characters it writes as "?".
  for (char32_t c = 0; c < 0x2200; ++c) {
    bool becomesQuestionMark = WideToWindows1252(std::u32string(1, c)) == "?";
    EXPECT_EQ(HasWindows1252Form(c), !becomesQuestionMark || c == U'?') << std::hex << static_cast<std::uint32_t>(c);
  }
}

TEST(Codepage, ListsTheMissingCharactersOnceInOrder) {
  EXPECT_EQ(CharactersWithoutWindows1252Form(U"a\u2192b\u2192\u2009c\U0001F600\u2009"), U"\u2192\u2009\U0001F600");
  EXPECT_EQ(CharactersWithoutWindows1252Form(U"caf\u00E9 \u2019?"), U"");
}

TEST(Codepage, TellsUtf8FromWindows1252) {
  struct Case {
    const char* bytes;
    bool utf8;
  };
  for (const Case& k : {Case{"plain ascii", false}, Case{"", false}, Case{"caf\xC3\xA9", true},
                        Case{"\xE2\x86\x92", true}, Case{"\xEF\xBF\xBD", true},  // a real U+FFFD
                        Case{"\xF0\x9F\x98\x80", true}, Case{"caf\xE9", false}, Case{"\x92", false},
                        Case{"\xAB ", false}, Case{"\xC3\xA9\xE9", false},  // one bad byte is enough
                        Case{"\xE2\x86", false}}) {
    EXPECT_EQ(ReadsAsUtf8(k.bytes), k.utf8) << k.bytes;
  }
}

TEST(Codepage, DropsByteOrderMark) {
  EXPECT_EQ(DropUtf8Bom("\xEF\xBB\xBFhi"), "hi");
  EXPECT_EQ(DropUtf8Bom("hi"), "hi");
}

}  // namespace
}  // namespace tw
