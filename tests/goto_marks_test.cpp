#include "conversion/goto_marks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tw {
namespace {

using Words = std::vector<std::string>;

TEST(ParseDelimiterList, CommaListRules) {
  struct Case { const char* in; Words want; };
  const Case cases[] = {
      {"au", {"au"}},
      {"  au  ", {"au"}},
      {"turn to", {"turn to"}},
      {"au , \xE0 ", {"au", "\xE0"}},
      {"au,,\xE0,", {"au", "\xE0"}},            // empty entries are dropped
      {"", {}},
      {"   ", {}},
      {",", {}},
      {" , ,", {}},
      {"\"a,b\" ignored, c", {"a,b", "c"}},     // a quoted entry may hold a comma
      {"x, \" q \"", {"x", "q"}},
      {"x,\"open", {"x", "open"}},              // an unclosed quote runs to the end
      {"\tau, b", {"\tau", "b"}},               // tabs are not blanks
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDelimiterList(c.in), c.want) << c.in;
}

TEST(InsertGotoMarks, MarksTheNumberAfterAWord) {
  struct Case { const char* text; const char* delimiters; const char* want; };
  const Case cases[] = {
      {"rendez-vous au 12\n", "au", "rendez-vous au >12\n"},
      {"au12\n", "au", "au >12\n"},
      {"Au 12\n", "au", "Au 12\n"},                   // case counts
      {"beau 7\n", "au", "beau >7\n"},                // inside a longer word too
      {"au >12 au  3\n", "au", "au >12 au  3\n"},     // marked already; two blanks
      {"au 1 ou au 250\n", "au", "au >1 ou au >250\n"},
      {"go to 5, turn to 6\n", "turn to, to", "go to >5, turn to >6\n"},
      {"\xE0 3 ou au 4\n", " au , \xE0 ", "\xE0 >3 ou au >4\n"},
      {"au\n12\n", "au", "au\n12\n"},                 // a number line is no target
      {"au 12\n", "", "au 12\n"},
      {"au 12\n", "au,,", "au >12\n"},                // empty entries are skipped
      {"1 2 3\n", " , ", "1 2 3\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(InsertGotoMarks(c.text, c.delimiters), c.want) << c.text;
}

TEST(InsertGotoMarks, WordsWithDigitsOrMarksUseThePasses) {
  // "p1" matches inside "p12"; the second digit is then the target.
  EXPECT_EQ(InsertGotoMarks("p12 p 3\n", "p1, p"), InsertGotoMarksByPasses("p12 p 3\n", {"p1", "p"}));
  EXPECT_EQ(InsertGotoMarks("p12\n", "p1"), "p1 >2\n");
  EXPECT_EQ(InsertGotoMarks("a>5\n", ">"), InsertGotoMarksByPasses("a>5\n", {">"}));
}

TEST(InsertGotoMarks, OnePassAgreesWithThePasses) {
  std::mt19937 random(2024);
  const char* pieces[] = {"au", "a", "u", " ", " ", "1", "7", "0", "12", ">", "\n", "x", "beau", "to", "turn"};
  const std::vector<Words> wordSets = {{"au"}, {"au", "a"}, {"u", "au"}, {"turn to", "to"}, {"x", "au", "beau"}};
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    const int n = static_cast<int>(random() % 20);
    for (int i = 0; i < n; ++i) text += pieces[random() % std::size(pieces)];
    const Words& words = wordSets[random() % wordSets.size()];
    ASSERT_EQ(InsertGotoMarksOnePass(text, words), InsertGotoMarksByPasses(text, words))
        << testing::PrintToString(text) << " words " << testing::PrintToString(words);
  }
}

// Texts long enough for the blocks of the single scan, with words long enough
// that the first places must be looked at one by one.
TEST(InsertGotoMarks, OnePassAgreesWithThePassesOnLongTexts) {
  std::mt19937 random(7);
  const char* pieces[] = {"turn to", "to", " ", " ", "1", "9", "42", ">", "\n", "o", "rendez-vous au", "au", "x"};
  const std::vector<Words> wordSets = {
      {"to"}, {"turn to", "to"}, {"rendez-vous au", "au", "x", "o", "turn to"}, {"rendez-vous au"}};
  for (int round = 0; round < 600; ++round) {
    std::string text;
    const int n = static_cast<int>(random() % 120);
    for (int i = 0; i < n; ++i) text += pieces[random() % std::size(pieces)];
    const Words& words = wordSets[random() % wordSets.size()];
    ASSERT_EQ(InsertGotoMarksOnePass(text, words), InsertGotoMarksByPasses(text, words))
        << testing::PrintToString(text) << " words " << testing::PrintToString(words);
  }
}

// A text long enough that the output is lengthened many times, with long
// stretches without a mark.
TEST(InsertGotoMarks, OnePassAgreesWithThePassesOnABook) {
  std::mt19937 random(3);
  std::string text;
  while (text.size() < 400000) {
    text += random() % 4 == 0 ? "turn to 12 or au 7\n" : "nothing to see here, move along\n";
    if (random() % 50 == 0) text.append(70000, 'x');
  }
  const Words words = {"turn to", "to", "au"};
  EXPECT_EQ(InsertGotoMarksOnePass(text, words), InsertGotoMarksByPasses(text, words));
}

}  // namespace
}  // namespace tw
