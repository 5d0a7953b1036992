#include "text/bit_count.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tw {
namespace {

int CountedOneByOne(std::uint64_t word) {
  int count = 0;
  for (int bit = 0; bit < 64; ++bit) count += static_cast<int>((word >> bit) & 1);
  return count;
}

static_assert(CountSetBits(0) == 0 && CountSetBits(~std::uint64_t{0}) == 64);

// Single bits, full bytes and runs at every place, and scattered words: each
// field of the sum must neither carry into the next nor lose a bit.
TEST(BitCount, CountsEveryBitOfTheWord) {
  std::uint64_t seed = 7;
  for (int k = 0; k < 64; ++k) {
    const std::uint64_t bit = std::uint64_t{1} << k;
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    for (std::uint64_t word : {bit, ~bit, bit - 1, ~(bit - 1), std::uint64_t{0xFF} << (k / 8 * 8), seed, seed & (seed >> 7)}) {
      ASSERT_EQ(CountSetBits(word), CountedOneByOne(word)) << std::hex << word;
    }
  }
}

}  // namespace
}  // namespace tw
