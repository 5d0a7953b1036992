#include "text/byte_bits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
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

TEST(ByteBits, GivesEachPlaceOfTheByteInOrder) {
  std::mt19937 random(9);
  for (std::size_t size : {0, 1, 63, 64, 65, 130, 1000}) {
    std::string text;
    // Whole blocks without one between the stretches that hold many.
    for (std::size_t i = 0; i < size; ++i) text += i / 150 % 2 == 1 || random() % 3 ? 'a' : '\n';
    std::vector<std::size_t> want, got;
    for (std::size_t i = 0; i < size; ++i) {
      if (text[i] == '\n') want.push_back(i);
    }
    BytePlaces places(text, '\n');
    for (std::size_t at = places.Next(); at < text.size(); at = places.Next()) got.push_back(at);
    EXPECT_EQ(got, want) << size;
    EXPECT_EQ(places.Next(), text.size());
  }
}

}  // namespace
}  // namespace tw
