#include "text/in_place_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

TEST(InPlaceWriter, CompactsATextWhereItLies) {
  // "aa--bbb--cccc" with the hyphen pairs dropped, a blank put in place of
  // the first and two in place of the second, and an outside byte added.
  std::string text = "aa--bbb--cccc";
  const char* const data = text.data();
  InPlaceWriter out(text);
  out.Move(0, 2);  // onto itself
  out.Put(' ');
  out.Move(4, 3);
  out.Fill(' ', 2);
  out.Move(9, 4);
  EXPECT_EQ(out.written(), 12u);
  out.Finish();
  EXPECT_EQ(text, "aa bbb  cccc");
  EXPECT_EQ(text.data(), data);  // no second buffer
}

TEST(InPlaceWriter, MovesOverlappingStretchesAndAppends) {
  std::string text = "0123456789abcdefghij";
  InPlaceWriter out(text);
  out.Move(1, 12);  // overlaps itself
  out.Append("X");
  out.Fill('-', 0);
  out.Move(19, 1);
  out.Finish();
  EXPECT_EQ(text, "123456789abcXj");
}

TEST(InPlaceWriter, ShortAndLongRunsAlikeOverlapOneByteBehind) {
  // Runs on either side of the length below which bytes are copied one by one.
  for (std::size_t count : {1u, 7u, 8u, 9u, 30u}) {
    std::string text = "_" + std::string(count, 'x') + std::string(count, '=') + "!";
    for (std::size_t k = 0; k < count; ++k) text[1 + k] = static_cast<char>('a' + k % 26);
    const std::string moved = text.substr(1, count);
    InPlaceWriter out(text);
    out.Move(1, count);  // one byte behind the reading place
    out.Fill('-', count);
    out.Move(1 + 2 * count, 1);
    out.Finish();
    EXPECT_EQ(text, moved + std::string(count, '-') + "!") << count;
  }
}

}  // namespace
}  // namespace tw
