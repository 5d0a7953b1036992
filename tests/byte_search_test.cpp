#include "text/byte_search.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

namespace tw {
namespace {

// Texts of a few bytes, high ones among them, of every length up to a few
// words and blocks, so that places fall on every side of a word's and a
// block's edge.
std::vector<std::string> Texts() {
  std::mt19937 random(31);
  const char alphabet[] = {'a', 'b', ' ', '\t', '\n', '\xA0', '\xFF', '\x80'};
  std::vector<std::string> texts;
  for (std::size_t length = 0; length < 140; ++length) {
    for (int k = 0; k < 6; ++k) {
      std::string text;
      // Mostly one byte, so that the ones looked for are far apart.
      for (std::size_t i = 0; i < length; ++i) text += random() % 5 ? 'a' : alphabet[random() % std::size(alphabet)];
      texts.push_back(text);
    }
  }
  return texts;
}

TEST(ByteSearch, FindAnyByteGivesTheFirstOfTheSetOrTheEnd) {
  const std::array<char, 3> set = {'\t', '\xA0', '\n'};
  for (const std::string& text : Texts()) {
    for (std::size_t from = 0; from <= text.size(); ++from) {
      std::size_t want = from;
      while (want < text.size() && text[want] != '\t' && text[want] != '\xA0' && text[want] != '\n') ++want;
      ASSERT_EQ(FindAnyByte(text, from, set), want) << testing::PrintToString(text) << " from " << from;
    }
  }
  EXPECT_EQ(FindAnyByte("", 0, set), 0u);
  EXPECT_EQ(FindAnyByte(std::string(9, '\xFF'), 0, std::array{'\x7F'}), 9u);  // no byte is taken for another
}

TEST(ByteSearch, FindByteOrRepeatStopsAtTheByteOrTheSecondOfARepeat) {
  const std::array<char, 2> repeated = {' ', '\xA0'};
  for (const std::string& text : Texts()) {
    for (std::size_t from = 0; from <= text.size(); ++from) {
      for (char before : {'a', ' ', '\xA0'}) {
        std::size_t want = from;
        for (char last = before; want < text.size(); last = text[want++]) {
          const char c = text[want];
          if (c == '\n' || (c == last && (c == ' ' || c == '\xA0'))) break;
        }
        ASSERT_EQ(FindByteOrRepeat(text, from, '\n', repeated, before), want)
            << testing::PrintToString(text) << " from " << from << " before " << static_cast<int>(before);
      }
    }
  }
  // A tab is not among the repeated bytes.
  EXPECT_EQ(FindByteOrRepeat("\t\t\t\t\t\t\t\t\t\t", 0, '\n', repeated, '\t'), 10u);
}

TEST(ByteSearch, FindBytePairGivesTheFirstPairOrTheEnd) {
  for (const std::string& text : Texts()) {
    for (std::size_t from = 0; from <= text.size(); ++from) {
      std::size_t want = from;
      while (want + 1 < text.size() && !(text[want] == 'a' && text[want + 1] == '\xA0')) ++want;
      if (want + 1 >= text.size()) want = text.size();
      ASSERT_EQ(FindBytePair(text, from, 'a', '\xA0'), want) << testing::PrintToString(text) << " from " << from;
    }
  }
  // A pair across the edge of a block, and a first byte alone at the end.
  EXPECT_EQ(FindBytePair(std::string(63, 'x') + "ab", 0, 'a', 'b'), 63u);
  EXPECT_EQ(FindBytePair(std::string(200, 'x') + "a", 0, 'a', 'b'), 201u);
  EXPECT_EQ(FindBytePair("a", 0, 'a', 'a'), 1u);
  // Nothing past the end is read as the second byte, not even the string's
  // closing zero.
  EXPECT_EQ(FindBytePair(std::string(70, 'x') + "a", 0, 'a', '\0'), 71u);
}

}  // namespace
}  // namespace tw
