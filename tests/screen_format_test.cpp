#include "conversion/screen_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/text.h"

namespace tw {
namespace {

struct WrapCase {
  const char* name;
  std::string line;
  std::string wrapped;
};

TEST(WrapLine, BreaksAtTheLastBlankOfEachScreenLine) {
  const std::string letters25(25, 'a');
  const std::vector<WrapCase> cases = {
      // The 19th character is a blank: 18 characters, then the other 11.
      {"blank at 19", std::string(18, 'a') + " " + std::string(11, 'b'), std::string(18, 'a') + "\n" + std::string(11, 'b')},
      {"exactly the width", std::string(21, 'a'), std::string(21, 'a')},
      // A word of exactly 21 letters breaks at the blank after it; otherwise the
      // line would run past the screen with no longer word to excuse it.
      {"blank right after the width", std::string(21, 'a') + " b", std::string(21, 'a') + "\nb"},
      {"21-letter word after a break", "x " + std::string(21, 'a') + " b", "x\n" + std::string(21, 'a') + "\nb"},
      // Inside a longer word the pieces still run on.
      {"blank right after a window of a long word", std::string(42, 'a') + " b", std::string(42, 'a') + " b"},
      {"long word stays whole", letters25, letters25},
      // The word's pieces follow each other; the blank after it stays in the line.
      {"long word then a short one", letters25 + " bbb", letters25 + " bbb"},
      {"fight line", "^" + std::string(29, 'x'), "^" + std::string(29, 'x')},
      {"fight line with blanks", "^ORC HABILETE 7 ENDURANCE 5 ET GOBELIN", "^ORC HABILETE 7 ENDURANCE 5 ET GOBELIN"},
      {"leading blank, next blank far away", " " + letters25, "\n" + letters25},
      {"several lines", "You enter a dark cave and hear a noise to the left, rendez-vous au >12.",
       "You enter a dark\ncave and hear a\nnoise to the left,\nrendez-vous au >12."},
      {"two blanks in a row", std::string(20, 'a') + "  b", std::string(20, 'a') + "\n b"},
      {"empty", "", ""},
  };
  for (const WrapCase& c : cases) {
    EXPECT_EQ(WrapLine(c.line, kScreenColumns), c.wrapped) << c.name;
  }
}

TEST(WrapLine, NarrowWidths) {
  EXPECT_EQ(WrapLine("ab cd ef", 3), "ab\ncd\nef");
  EXPECT_EQ(WrapLine("abcd ef", 2), "abcd\nef");
  EXPECT_EQ(WrapLine("a b", 1), "a\nb");
}

TEST(WrapLine, AZeroWidthLeavesTheLineAlone) { EXPECT_EQ(WrapLine("a b c", 0), "a b c"); }

// A long line of short words: no screen line is too long, and putting the
// blanks back gives the line again.
TEST(WrapLine, ALongLineOfShortWordsLosesNothing) {
  std::string line;
  for (int i = 0; i < 20000; ++i) line += std::string(1 + i % 7, static_cast<char>('a' + i % 26)) + " ";
  line += "end";
  std::string wrapped = WrapLine(line, kScreenColumns);
  EXPECT_EQ(ReplaceAll(wrapped, "\n", " "), line);
  std::size_t start = 0, lines = 0;
  for (std::size_t end = wrapped.find('\n'); end != std::string::npos; end = wrapped.find('\n', start)) {
    ASSERT_LE(end - start, kScreenColumns - 1);  // the blank that ended it was within the screen
    start = end + 1;
    ++lines;
  }
  EXPECT_LE(wrapped.size() - start, kScreenColumns);
  EXPECT_GT(lines, 4000u);
}

TEST(FormatForScreen, WrapsLongLinesAndEndsWithTwoLineFeeds) {
  std::string text = "Intro\n1\n" + std::string(18, 'a') + " " + std::string(11, 'b') + "\n^" + std::string(29, 'x') +
                     "\n";
  std::string expected = "Intro\n1\n" + std::string(18, 'a') + "\n" + std::string(11, 'b') + "\n^" +
                         std::string(29, 'x') + "\n\n";
  EXPECT_EQ(FormatForScreen(text), expected);
  EXPECT_EQ(FormatForScreen("\n"), "\n\n");
  EXPECT_EQ(FormatForScreen(""), "\n");
  std::string inPlace = text;
  FormatForScreenInPlace(inPlace);
  EXPECT_EQ(inPlace, expected);
}

struct NumberLineCase {
  const char* name;
  std::string text;
  std::vector<std::size_t> wrapNumberLines;  // first digits of the lines the wrap left holding only a number
};

// The lines that hold only a number because of a break of the wrap, and
// those that do not count: both forms of the stage report the same.
TEST(FormatForScreen, ReportsTheNumberLinesTheWrapMade) {
  const std::string letters20(20, 'a');
  const std::string letters25(25, 'a');
  const std::vector<NumberLineCase> cases = {
      {"break before, at the end", "Aaaaaaaaa bbbbbbbbbb 2", {21}},
      {"breaks on both sides", letters20 + " 2 " + letters20, {21}},
      {"break after, at the start", "2 " + letters25, {0}},
      {"in a later line", "Intro\n1\n" + letters20 + " 345\n2\n", {29}},
      {"a number that fills the first line", "1234567890 1234567890 5", {0}},
      {"two in one line", letters20 + " 7 " + letters20 + " 8", {21, 44}},
      {"leading zero", "Aaaaaaaaa bbbbbbbbbb 02", {}},
      {"leading zero, text after", letters20 + " 02 " + letters20, {}},
      {"a letter among the digits", letters20 + " 1234567x9 " + letters20, {}},
      {"an empty line", " " + letters25, {}},
      {"number and a stop", "Aaaaaaaaa bbbbbbbbbb 2.", {}},
      {"fight line", "^Aaaaaaaaa bbbbbbbbbb 2", {}},
      {"number line of the book", "Intro\n2\n" + letters20 + " x\n", {}},
      {"long word of digits, no break", "1234567890123456789012345 x", {}},
      {"blank before the number", letters20 + "  2", {}},
  };
  for (const NumberLineCase& c : cases) {
    std::vector<std::size_t> copied, inPlace;
    const std::string formatted = FormatForScreen(c.text, nullptr, &copied);
    std::string text = c.text;
    FormatForScreenInPlace(text, nullptr, &inPlace);
    EXPECT_EQ(copied, c.wrapNumberLines) << c.name;
    EXPECT_EQ(inPlace, c.wrapNumberLines) << c.name;
    EXPECT_EQ(text, formatted) << c.name;
    EXPECT_EQ(formatted, FormatForScreen(c.text)) << c.name;  // the report changes no byte
  }
}

// The places count from the start of the whole text, wherever the wrapped
// line falls against the eight-byte steps of the search for LFs.
TEST(FormatForScreen, PlacesTheWrapNumberLinesInTheWholeText) {
  for (std::size_t pad = 0; pad < 9; ++pad) {
    const std::string head = std::string(pad, 'x') + "\n1\n";
    const std::string text = head + "Aaaaaaaaa bbbbbbbbbb 2\n2\n" + std::string(20, 'c') + " 3";
    std::vector<std::size_t> places;
    const std::string formatted = FormatForScreen(text, nullptr, &places);
    ASSERT_EQ(places.size(), 2u) << pad;
    EXPECT_EQ(formatted.substr(places[0] - 1, 3), "\n2\n") << pad;
    EXPECT_EQ(places[0], head.size() + 21) << pad;
    EXPECT_EQ(formatted.substr(places[1] - 1), "\n3\n") << pad;
  }
}

TEST(FormatForScreen, ReportsProgressAfterEachLine) {
  std::vector<int> posted;
  ProgressReporter progress;
  progress.post = [&posted](int p) { posted.push_back(p); };
  FormatForScreen("a\nb\nc\n", &progress);  // four pieces, the last one empty
  // 16383.75, 32767.5 (a half goes to the even neighbour), 49151.25, 65535.
  EXPECT_EQ(posted, (std::vector<int>{16384, 32768, 49151, 65535}));
}

TEST(FormatForScreen, PostsOnlyChangedPositions) {
  std::vector<int> posted;
  ProgressReporter progress;
  progress.post = [&posted](int p) { posted.push_back(p); };
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "x\n";
  FormatForScreen(text, &progress);
  ASSERT_FALSE(posted.empty());
  EXPECT_LE(posted.size(), 65536u);
  for (std::size_t i = 1; i < posted.size(); ++i) ASSERT_LT(posted[i - 1], posted[i]);
  EXPECT_EQ(posted.back(), 65535);
}

}  // namespace
}  // namespace tw
