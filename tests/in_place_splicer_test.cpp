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

// The text spliced with `spare` bytes of capacity beyond its size, or with
// none beyond what the library gives.
std::string SplicedBySplicer(const std::string& given, const std::vector<Part>& parts, std::size_t spare) {
  std::string text = given;
  if (spare > 0) text.reserve(text.size() + spare);
  InPlaceSplicer splicer(text);
  for (const Part& p : parts) splicer.Replace(p.start, p.end, p.text);
  splicer.Finish();
  return text;
}

TEST(InPlaceSplicer, PutsEachPartInPlaceOfItsBytes) {
  const std::string abc = "abcdefghijklmnopqrstuvwxyz0123456789";  // past the string's own small buffer
  const struct {
    std::string text;
    std::vector<Part> parts;
  } cases[] = {
      {"abcdef", {}},
      {abc, {}},
      {"abcdef", {{1, 3, "X"}, {4, 6, ""}}},               // shorter: stays in place
      {"abcdef", {{0, 6, "uvwxyz"}}},                      // as long as what it replaces
      {"abcdef", {{0, 0, "<"}, {6, 6, ">"}}},              // the first part outgrows its empty bytes
      {"abcdef", {{1, 2, "X"}, {2, 3, "YYY"}, {5, 6, "Z"}}},  // adjacent parts; the second outgrows its byte
      {"abcdef", {{1, 3, ""}, {3, 4, "YYY"}}},             // the room the first left takes the second whole
      {"", {{0, 0, ""}}},
      {"", {{0, 0, "new"}}},
      // Longer texts, so that the pieces between the parts move far.
      {abc, {{0, 0, "<<<<"}, {10, 12, "LONGER"}, {36, 36, ">>>>"}}},         // each part grows
      {abc, {{0, 5, ""}, {10, 20, "-"}, {30, 36, ""}}},                     // each part shrinks
      {abc, {{2, 3, "#####"}, {5, 25, ""}, {26, 27, "#######"}, {30, 31, ""}}},  // grows, then moves left, then right
      {abc, {{0, 10, ""}, {12, 13, "++++++++++++++++"}, {20, 36, "!"}}},   // grows after room was made, then shrinks
      {abc, {{0, 36, ""}}},
      {abc, {{0, 36, abc + abc}}},
  };
  for (const auto& c : cases) {
    for (std::size_t spare : {std::size_t{0}, std::size_t{64}}) {
      EXPECT_EQ(SplicedBySplicer(c.text, c.parts, spare), Spliced(c.text, c.parts))
          << c.text << " in " << c.parts.size() << " parts, " << spare << " bytes spare";
    }
  }
}

TEST(InPlaceSplicer, GrowsWithinTheTextsCapacity) {
  const std::string given = "a line of text, long enough to leave the string's own small buffer";
  std::string text = given;
  text.reserve(given.size() + 64);
  const char* const buffer = text.data();
  const std::vector<Part> parts = {{0, 1, "A longer"}, {10, 14, "book"}, {given.size(), given.size(), " ends"}};
  InPlaceSplicer splicer(text);
  for (const Part& p : parts) splicer.Replace(p.start, p.end, p.text);
  splicer.Finish();
  EXPECT_EQ(text, Spliced(given, parts));
  EXPECT_EQ(text.data(), buffer);
}

TEST(InPlaceSplicer, GrowsPastTheCapacity) {
  std::string text(100, 'x');
  text.shrink_to_fit();
  const std::string given = text;
  const std::vector<Part> parts = {{0, 1, std::string(text.capacity(), 'y')}, {50, 60, "z"}};
  InPlaceSplicer splicer(text);
  for (const Part& p : parts) splicer.Replace(p.start, p.end, p.text);
  splicer.Finish();
  EXPECT_EQ(text, Spliced(given, parts));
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
  // Many parts close together, each shorter or longer than its bytes by up
  // to eight, so that bytes wait long and in numbers.
  std::mt19937 random(7);
  auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  for (int round = 0; round < 1000; ++round) {
    std::string text;
    for (std::size_t n = below(200); n > 0; --n) text.push_back(static_cast<char>('a' + below(26)));
    std::vector<Part> parts;
    for (std::size_t at = 0; at <= text.size() && below(8) != 0;) {
      const std::size_t start = at + below(std::min<std::size_t>(text.size() - at, 12) + 1);
      const std::size_t end = start + below(std::min<std::size_t>(text.size() - start, 8) + 1);
      parts.push_back({start, end, std::string(below(end - start + 9), static_cast<char>('A' + below(26)))});
      if (end == text.size()) break;
      at = end;
    }
    const std::size_t spare = round % 2 == 0 ? 0 : 256;
    ASSERT_EQ(SplicedBySplicer(text, parts, spare), Spliced(text, parts)) << text << ", " << spare << " bytes spare";
  }
}

}  // namespace
}  // namespace tw
