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

}  // namespace
}  // namespace tw
