#include "text/in_place_splicer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tw {
namespace {

struct Part {
  std::size_t start, end;
  std::string text;
};

// What the splicer is to give: the parts put in place of their bytes.
std::string Spliced(const std::string& text, const std::vector<Part>& parts) {
  std::string out;
  std::size_t done = 0;
  for (const Part& p : parts) {
    out += text.substr(done, p.start - done) + p.text;
    done = p.end;
  }
  return out + text.substr(done);
}

TEST(InPlaceSplicer, PutsEachPartInPlaceOfItsBytes) {
  const struct {
    std::string text;
    std::vector<Part> parts;
  } cases[] = {
      {"abcdef", {}},
      {"abcdef", {{1, 3, "X"}, {4, 6, ""}}},               // shorter: stays in place
      {"abcdef", {{0, 6, "uvwxyz"}}},                      // as long as what it replaces
      {"abcdef", {{0, 0, "<"}, {6, 6, ">"}}},              // the first part outgrows its empty bytes
      {"abcdef", {{1, 2, "X"}, {2, 3, "YYY"}, {5, 6, "Z"}}},  // adjacent parts; the second outgrows its byte
      {"abcdef", {{1, 3, ""}, {3, 4, "YYY"}}},             // the room the first left takes the second whole
      {"", {{0, 0, ""}}},
      {"", {{0, 0, "new"}}},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    InPlaceSplicer splicer(text);
    for (const Part& p : c.parts) splicer.Replace(p.start, p.end, p.text);
    splicer.Finish();
    EXPECT_EQ(text, Spliced(c.text, c.parts)) << c.text << " in " << c.parts.size() << " parts";
  }
}

TEST(InPlaceSplicer, WritesInTheTextsOwnBufferWhileThePartsFit) {
  std::string text = "one two three four";
  const char* const buffer = text.data();
  InPlaceSplicer splicer(text);
  splicer.Replace(0, 3, "1");
  splicer.Replace(4, 7, "22");
  splicer.Replace(8, 13, "33333");
  splicer.Finish();
  EXPECT_EQ(text, "1 22 33333 four");
  EXPECT_EQ(text.data(), buffer);
}

TEST(InPlaceSplicer, LeavesTheRestWhereItStandsUntilFinish) {
  // A caller reads on after each part, in the text as it was given.
  for (const char* longer : {"x", "longer than the rest of the text"}) {
    const std::string given = "aaa bbb ccc ddd";
    std::string text = given;
    InPlaceSplicer splicer(text);
    splicer.Replace(0, 3, longer);
    EXPECT_EQ(text.substr(3), given.substr(3)) << longer;
    splicer.Replace(4, 7, "B");
    EXPECT_EQ(text.substr(7), given.substr(7)) << longer;
    splicer.Finish();
    EXPECT_EQ(text, std::string(longer) + " B ccc ddd");
  }
}

TEST(InPlaceSplicer, GivesTheSplicedTextForAnyParts) {
  std::mt19937 random(7);
  auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  for (int round = 0; round < 500; ++round) {
    std::string text;
    for (std::size_t n = below(60); n > 0; --n) text.push_back(static_cast<char>('a' + below(26)));
    std::vector<Part> parts;
    for (std::size_t at = 0; at < text.size() && below(3) != 0;) {
      const std::size_t start = at + below(text.size() - at + 1);
      const std::size_t end = start + below(text.size() - start + 1);
      parts.push_back({start, end, std::string(below(end - start + 3), static_cast<char>('A' + below(26)))});
      at = end + 1;
    }
    std::string spliced = text;
    InPlaceSplicer splicer(spliced);
    for (const Part& p : parts) splicer.Replace(p.start, p.end, p.text);
    splicer.Finish();
    ASSERT_EQ(spliced, Spliced(text, parts)) << text;
  }
}

}  // namespace
}  // namespace tw
