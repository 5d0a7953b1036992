#include "conversion/luck_marks.h"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

TEST(InsertLuckMarks, MarksEveryOccurrenceWhateverItsCase) {
  struct Case { const char* text; const char* phrase; const char* want; };
  const Case cases[] = {
      {"tentez VOTRE chance\n", "Tentez votre Chance", "<tentez VOTRE chance\n"},
      {"Tentez votre chance ou tentez votre chance\n", "Tentez votre Chance",
       "<Tentez votre chance ou <tentez votre chance\n"},
      {"\xC9LAN \xE9lan\n", "\xE9lan", "<\xC9LAN <\xE9lan\n"},  // Windows-1252 letters
      {"ababa", "aba", "<ab<aba"},    // sharing the last character: both
      {"aaaa", "aaa", "<aaaa"},       // sharing more: the first only
      {"axxb", "x", "a<x<xb"},        // one character: each occurrence once
      {"no luck here", "", "no luck here"},
      {"", "luck", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InsertLuckMarks(c.text, c.phrase), c.want) << c.text;
    std::string inPlace = c.text;
    InsertLuckMarksInPlace(inPlace, c.phrase);
    EXPECT_EQ(inPlace, c.want) << c.text;
  }
}

// So many places that the in-place form stops listing them and copies the
// text: the marks before and after that point are all there.
TEST(InsertLuckMarksInPlace, GivesTheSameBytesWhenThePlacesAreMany) {
  std::string text;
  for (int i = 0; i < 500; ++i) text += i % 7 == 0 ? "Luck, " : "luck";
  for (const char* phrase : {"luck", "LUCK", "l", "ck"}) {
    std::string inPlace = text;
    InsertLuckMarksInPlace(inPlace, phrase);
    EXPECT_EQ(inPlace, InsertLuckMarks(text, phrase)) << phrase;
  }
}

TEST(LuckLogLine, CountsEveryMark) {
  EXPECT_EQ(LuckLogLine("<a <b\n"), "Inserted 2 Test-your-Luck marks");
  EXPECT_EQ(LuckLogLine(""), "Inserted 0 Test-your-Luck marks");
}

}  // namespace
}  // namespace tw
