#include "text/byte_bits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tw {
namespace {

// Blocks of every size up to 64, of LFs among bytes that differ from LF in
// one bit only (high bit, low bit) and bytes the high-bit test could take for
// it: each bit must be set for its own byte, and only for it.
TEST(ByteBits, SetsTheBitOfEachPlaceOfTheByte) {
  std::mt19937 random(5);
  const char bytes[] = {'\n', '\n', '\x8A', '\x0B', '\x0A' ^ 0x40, '\0', '\xFF', 'a', '\x80'};
  for (std::size_t size = 0; size <= 64; ++size) {
    for (int k = 0; k < 20; ++k) {
      std::string block;
      for (std::size_t i = 0; i < size; ++i) block += k == 0 ? '\n' : bytes[random() % std::size(bytes)];
      std::uint64_t want = 0;
      for (std::size_t i = 0; i < size; ++i) want |= std::uint64_t{block[i] == '\n'} << i;
      ASSERT_EQ(BitsOfByte(block.data(), size, '\n'), want) << testing::PrintToString(block);
    }
  }
  EXPECT_EQ(BitsOfByte("\xFF\x7F\xFF\x7F\xFF\x7F\xFF\x7F\xFF", 9, '\xFF'), 0b101010101u);
}

// Texts of many short lines and of lines far longer than a block, with the
// byte at a block's first and last place, and a text's last: every block
// that holds it comes with its bits, and every place of it in order.
TEST(ByteBits, GivesEachBlockAndPlaceOfTheByteInOrder) {
  std::mt19937 random(9);
  std::vector<std::string> texts = {"", "\n", "a", std::string(64, 'a') + "\n", std::string(63, 'a') + "\n",
                                    std::string(64, '\n'), std::string(1000, 'a') + "\n" + std::string(127, 'a') + "\n"};
  for (std::size_t size : {1, 63, 64, 65, 130, 1000, 5000}) {
    std::string text;
    // Stretches of whole blocks without it between those that hold many.
    for (std::size_t i = 0; i < size; ++i) text += i / 300 % 2 == 1 || random() % 3 ? 'a' : '\n';
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    std::vector<std::size_t> places;
    std::vector<std::pair<std::size_t, std::uint64_t>> blocks;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\n') continue;
      places.push_back(i);
      if (blocks.empty() || blocks.back().first != i / 64 * 64) blocks.emplace_back(i / 64 * 64, 0);
      blocks.back().second |= std::uint64_t{1} << (i % 64);
    }
    std::vector<std::pair<std::size_t, std::uint64_t>> gotBlocks;
    ByteBlocks byBlock(text, '\n');
    std::size_t start = 0;
    for (std::uint64_t bits = 0; byBlock.Next(start, bits);) gotBlocks.emplace_back(start, bits);
    EXPECT_EQ(gotBlocks, blocks) << text.size();
    std::vector<std::size_t> gotPlaces;
    BytePlaces byPlace(text, '\n');
    for (std::size_t at = byPlace.Next(); at < text.size(); at = byPlace.Next()) gotPlaces.push_back(at);
    EXPECT_EQ(gotPlaces, places) << text.size();
    EXPECT_EQ(byPlace.Next(), text.size());
  }
}

}  // namespace
}  // namespace tw
