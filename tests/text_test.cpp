#include "text/text.h"

#include "text/byte_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <random>
#include <string>

namespace tw {
namespace {

TEST(ReplaceAll, ScansLeftToRightWithoutOverlapOrRescan) {
  struct Case { const char* text; const char* find; const char* repl; const char* want; };
  const Case cases[] = {
      {"aaaa", "aa", "a", "aa"},          // non-overlapping, not searched again
      {"abc", "", "x", "abc"},            // empty find changes nothing
      {"abab", "ab", "abab", "abababab"}, // inserted text is not searched again
      {"Au au", "au", "X", "Au X"},       // case counts
      {"", "a", "b", ""},
      {"x\r\n\r\ny", "\r\n", "\n", "x\n\ny"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.find, c.repl), c.want) << c.text;
}

TEST(ReplaceAllInPlace, GivesTheBytesOfReplaceAll) {
  struct Case { std::string text; std::string find; std::string repl; std::size_t count; };
  const Case cases[] = {
      {"aaaa", "aa", "a", 2},            // shrinks where it lies
      {"abab", "ab", "abab", 2},         // grows through a second buffer
      {"xax", "a", "b", 1},              // byte for byte
      {"a-b-c", "-", "", 2},             // to nothing
      {"abc", "", "x", 0},
      {"abc", "zz", "", 0},
      {"ab" + std::string(70000, 'x') + "ab", "ab", "c", 2},  // across the search windows
      {"abc\xAB abc\xAB", "\xAB ", "\"", 1},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(ReplaceAllInPlace(text, c.find, c.repl), c.count) << c.text.substr(0, 20);
    EXPECT_EQ(text, ReplaceAll(c.text, c.find, c.repl)) << c.text.substr(0, 20);
  }
}

TEST(ReplaceUntilGone, RepeatsWhileFound) {
  EXPECT_EQ(ReplaceUntilGone("a      b", "  ", " "), "a b");
  EXPECT_EQ(ReplaceUntilGone("\n \n \n", "\n \n", "\n"), "\n");
  // A pass that does not shorten the text would never end: it stops.
  EXPECT_EQ(ReplaceUntilGone("aa", "a", "aa"), "aaaa");
}

TEST(FindText, IsWorstCaseLinearAndBounded) {
  std::string hay(200000, 'a');
  std::string needle(1000, 'a');
  needle += 'b';
  EXPECT_EQ(FindText(hay, needle), kNotFound);
  EXPECT_EQ(FindText("abc", "c", 3), kNotFound);
  EXPECT_EQ(FindText("abc", "", 3), 3u);
  EXPECT_EQ(FindText("abc", "bc", 1), 1u);
}

TEST(FindText, AgreesWithAPlainSearchWhereItsRareByteIsCommon) {
  // The pattern's least common byte fills the text, so most of its places
  // fail: the search must still find the first match, and only it.
  std::string manyB;
  for (int i = 0; i < 5000; ++i) manyB += "xb";
  struct Case { std::string text; std::string find; };
  const Case cases[] = {
      {manyB + "ab" + manyB + "ab", "ab"},
      {manyB + "zab", "zab"},
      {std::string(3000, 'b') + "ab", "ab"},
      {"the end", "end"},
      {"en", "end"},
      {"a\xAB b\xAB", "\xAB "},
  };
  for (const Case& c : cases) {
    for (std::size_t from : {std::size_t{0}, std::size_t{1}, c.text.size() / 2}) {
      EXPECT_EQ(FindText(c.text, c.find, from), std::string_view(c.text).find(c.find, from))
          << c.find << " from " << from;
    }
  }
}

TEST(FindText, FindsMatchesAcrossItsSearchWindows) {
  // Matches that start just before, on and just after each 64 KiB boundary,
  // and needles longer than a window.
  for (std::size_t at : {65534u, 65535u, 65536u, 131071u, 200000u}) {
    for (std::size_t length : {2u, 7u, 70000u}) {
      std::string text(at + length + 3, 'a');
      std::string needle(length, 'b');
      text.replace(at, length, needle);
      EXPECT_EQ(FindText(text, needle), at) << at << " " << length;
      EXPECT_EQ(FindText(text, needle, at + 1), kNotFound);
      EXPECT_EQ(FindText(text.substr(0, at + length - 1), needle), kNotFound);
    }
  }
}

TEST(NumberValue, ReadsLeadingDecimalRoundingHalfToEven) {
  struct Case { const char* text; std::int64_t want; };
  const Case cases[] = {
      {"12", 12},      {"  7 apples", 7}, {"-3", -3},      {"+4", 4},      {"2.5", 2},
      {"3.5", 4},      {"2.51", 3},       {"-2.5", -2},    {"-3.5", -4},   {"0.49999", 0},
      {".5", 0},       {"5.", 5},         {"abc", 0},      {"", 0},        {"\t5", 0},
      {"1e3", 1},      {"0x10", 0},       {"007", 7},      {"- 5", 0},
      {"99999999999999999999", std::numeric_limits<std::int64_t>::max()},
      {"-99999999999999999999", std::numeric_limits<std::int64_t>::min()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775807.5", std::numeric_limits<std::int64_t>::max()},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberValue(c.text), c.want) << '"' << c.text << '"';
}

TEST(NumberText, WritesPlainDecimal) {
  EXPECT_EQ(NumberText(0), "0");
  EXPECT_EQ(NumberText(-150), "-150");
  EXPECT_EQ(NumberText(528), "528");
}

TEST(CaseMapping, CoversWindows1252LettersOnly) {
  EXPECT_EQ(UpperText("abz \xE0\xE9\xFE"), "ABZ \xC0\xC9\xDE");
  EXPECT_EQ(UpperText("\x9A\x9C\x9E\xFF"), "\x8A\x8C\x8E\x9F");
  EXPECT_EQ(LowerText("\x8A\x8C\x8E\x9F"), "\x9A\x9C\x9E\xFF");
  // Division and multiplication signs, sharp s and digits are unchanged.
  EXPECT_EQ(UpperText("\xF7\xDF" "12"), "\xF7\xDF" "12");
  EXPECT_EQ(LowerText("\xD7"), "\xD7");
  for (int b = 0; b < 256; ++b) {
    char c = static_cast<char>(b);
    char u = UpperByte(c);
    if (u != c) {
      EXPECT_EQ(LowerByte(u), c) << b;
    }
  }
}

TEST(CaseBlindFind, MatchesASearchOfTheMappedCopy) {
  struct Case { std::string text; std::string find; std::size_t from; };
  const std::string longFind(40, 'A');
  const Case cases[] = {
      {"a Skill and SKILL", "SKILL", 0}, {"a Skill and SKILL", "SKILL", 3}, {"\xE9t\xC9", "\xC9T\xC9", 0},
      {"skil", "SKILL", 0},              {"abc", "", 3},                    {"abc", "C", 4},
      {std::string(50, 'a') + "b", longFind, 0},                            // a long pattern, by the copy
      {std::string(39, 'a') + "b" + std::string(41, 'a'), longFind, 0},
      // Its rarest byte at both ends, in a text of short lines; one byte
      // repeated throughout.
      {"1\n2\n3\n4\n5\n6\n7\n8\n9\nSKILL STAMINA\n1\n", "\nSKILL STAMINA\n", 0},
      {"1\n2\n3\n4\n5\n6\n7\n8\n", "\nSKILL STAMINA\n", 0},
      {"xaxaaxaaa", "AAA", 0}, {"xaxaaxaa", "AAA", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindUpperText(c.text, c.find, c.from), FindText(UpperText(c.text), c.find, c.from)) << c.text;
    const std::string lowerFind = LowerText(c.find);
    EXPECT_EQ(FindLowerText(c.text, lowerFind, c.from), FindText(LowerText(c.text), lowerFind, c.from)) << c.text;
  }
  EXPECT_EQ(FindUpperText("x sKiLl", "SKILL"), 2u);
}

// Random texts over the bytes where the comparison by words of eight bytes can
// go wrong: both cases, the y forms (and ¿ and ß, which their folded
// comparison lets through), bytes that no capital maps to, and patterns that
// end inside a word, on its edge, or past the longest compared in place.
TEST(CaseBlindFind, AgreesWithTheMappedCopyOnRandomTexts) {
  std::mt19937 random(11);
  const std::string alphabet = "aAbB y\xFF\x9F\xBF\xDF\xE9\xC9\x9A\x8A.";
  auto randomText = [&](std::size_t length) {
    std::string text(length, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    return text;
  };
  for (int round = 0; round < 3000; ++round) {
    const std::string text = randomText(random() % 90);
    std::string find = randomText(1 + random() % 40);
    if (round % 3 == 0 && !text.empty()) {  // one that occurs, in some case
      const std::size_t at = random() % text.size();
      find = text.substr(at, 1 + random() % (text.size() - at));
    }
    const std::size_t from = text.empty() ? 0 : random() % (text.size() + 2);
    const std::string upper = UpperText(find);
    const std::string lower = LowerText(find);
    const std::size_t wantUpper = FindText(UpperText(text), upper, from);
    const std::size_t wantLower = FindText(LowerText(text), lower, from);
    ASSERT_EQ(FindUpperText(text, upper, from), wantUpper) << testing::PrintToString(text) << " " << upper;
    ASSERT_EQ(FindLowerText(text, lower, from), wantLower) << testing::PrintToString(text) << " " << lower;
    ASSERT_EQ(FindCaseBlind(text, PrepareUpperFind(upper), from), wantUpper);
    ASSERT_EQ(FindCaseBlind(text, PrepareLowerFind(lower), from), wantLower);
  }
  // A byte that the mapping never gives is never found.
  EXPECT_EQ(FindLowerText("ABC abc", "Abc"), kNotFound);
  EXPECT_EQ(FindUpperText("\xFF\x9F", "\xFF"), kNotFound);
}

// A long pattern searched again and again, each time from just after the last
// place, as the luck marks do: each search reads little past its place.
TEST(CaseBlindFind, LongPatternFindsEveryPlaceInTurn) {
  const std::string unit = std::string(40, 'x') + "y";
  std::string text;
  for (int i = 0; i < 2000; ++i) text += unit;
  const std::string find = std::string(40, 'X') + "Y";
  std::size_t count = 0;
  for (std::size_t hit = FindUpperText(text, find); hit != kNotFound; hit = FindUpperText(text, find, hit + 1)) {
    ASSERT_EQ(hit, count * unit.size());
    ++count;
  }
  EXPECT_EQ(count, 2000u);
}

TEST(CountEachByteWide, CountsEachByteAsOnePassPerByteWould) {
  // Lengths around the counting blocks of 4080 bytes, and bytes from 128 up.
  std::mt19937 random(5);
  const std::array<char, 3> bytes{'>', '<', '\xFF'};
  for (std::size_t length : {0, 1, 4079, 4080, 4081, 9000, 70000}) {
    std::string text(length, 'a');
    for (char& c : text) c = "><\xFF\xFE" "ab"[random() % 6];
    const auto counts = CountEachByteWide(text, bytes);
    for (std::size_t b = 0; b < bytes.size(); ++b) {
      EXPECT_EQ(counts[b], static_cast<std::uint64_t>(std::count(text.begin(), text.end(), bytes[b]))) << length;
    }
  }
}

TEST(Trim, RemovesBlanksOnly) {
  EXPECT_EQ(TrimBlanks("  a b  "), "a b");
  EXPECT_EQ(TrimBlanks("\ta\t"), "\ta\t");
  EXPECT_EQ(TrimBlanks("   "), "");
}

}  // namespace
}  // namespace tw
