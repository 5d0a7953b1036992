// The maps that lead a stage's output lines back to the lines they came
// from, and the picture-name rules the bitmap stage shares with the check.
#include <gtest/gtest.h>

#include <iterator>

#include "conversion/bitmaps.h"
#include "conversion/fight_marks.h"
#include "conversion/normalise.h"
#include "tests/reference/line_origins_reference.h"
#include "text/text.h"

namespace tw {
namespace {

// The map the normalisation keeps as it goes, checked to have a line for
// each line of its result.
std::vector<std::size_t> KeptOrigins(std::string_view text, const ConversionSettings& s) {
  std::string normalised(text);
  LineMap origins;
  NormaliseTextInPlace(normalised, s, nullptr, &origins);
  EXPECT_EQ(origins.size(), CountByte(normalised, '\n')) << text;
  return origins.InputLines();
}

TEST(LineOrigins, NormalisedLinesLeadBackOverDroppedAndChangedLines) {
  ConversionSettings s;
  s.skillWord = "SKILL";
  s.staminaWord = "STAMINA";
  s.replacements = {{"\xAB ", "\""}, {"@@", ""}};
  struct Case {
    std::string text;
    std::vector<std::size_t> origins;
  };
  const Case cases[] = {
      // Leading LFs, a line of blanks, runs of empty lines, CR LF.
      {"\n\nA\r\n   \r\n\r\n\r\nB\r\nC\n", {2, 6, 7}},
      // Lines that the table and the repairs change stay where they were.
      // A line the table empties goes with the empty lines.
      {"\xAB  hi\nSKI-LL 5\n@@\nend", {0, 1, 3}},
      {"", {0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeptOrigins(c.text, s), c.origins) << c.text << "\n->\n" << NormaliseText(c.text, s);
  }
}

// Every step of normalisation that changes a line, each after dropped empty
// lines, so a changed line that failed to match would take the wrong origin.
TEST(LineOrigins, EachRepairStillLeadsBackPastDroppedLines) {
  ConversionSettings s;
  s.skillWord = "SKILL";
  s.staminaWord = "STAMINA";
  s.tabsToSpaces = true;
  s.replacements = {{"@@", "at"}};
  const std::string text =
      "\n\nSKILLSTAMINA 5\n\n\n\nSKI-LL 7\n\n\n\nSTAMINA : 8\n\n\n\nA\xFF\tB\n\n\n\n@@ x\n\n\n\nend";
  const std::string normalised = NormaliseText(text, s);
  ASSERT_EQ(normalised, "SKILL STAMINA 5\nSKILL 7\nSTAMINA: 8\nAy B\nat x\nend\n");
  EXPECT_EQ(KeptOrigins(text, s), (std::vector<std::size_t>{2, 6, 10, 14, 18, 22}));
}

// Pairs that write or take away line breaks: the lines they make come from
// the line their occurrence starts on, the lines they join from the first,
// and the lines after them stay where they are, however many are broken.
TEST(LineOrigins, PairsThatBreakOrJoinLines) {
  ConversionSettings s;
  s.maxEmptyLines = 1;
  struct Case {
    ReplacementTable pairs;
    std::string text;
    std::vector<std::size_t> origins;
  };
  const Case cases[] = {
      {{{"<>", "\n"}}, "a<>b\nc\n", {0, 0, 1}},
      {{{"<>", "\n"}}, "one\n<><><>two<>\nthree", {0, 1, 1, 1, 2}},  // the empty lines a pair makes are limited too
      {{{"-\n", ""}}, "ab-\ncd\nef\n", {0, 2}},
      {{{"\n\n", "\n"}, {"x", "\n\n"}}, "a\n\nb x c\n\n\nd", {0, 2, 2, 2, 4, 5}},
      {{{"<>", "\n"}}, "<>a", {0}},  // the frame drops the LF the pair put first
  };
  for (const Case& c : cases) {
    s.replacements = c.pairs;
    EXPECT_EQ(KeptOrigins(c.text, s), c.origins) << c.text << "\n->\n" << NormaliseText(c.text, s);
  }
  // Many lines broken in two early on leave every later line on its own.
  s.replacements = {{"<>", "\n"}};
  std::string text;
  for (int line = 0; line < 200; ++line) text += line < 100 ? "a<>b\n" : "line " + std::to_string(line) + "\n";
  const std::vector<std::size_t> origins = KeptOrigins(text, s);
  ASSERT_EQ(origins.size(), 300u);
  EXPECT_EQ(origins[199], 99u);
  EXPECT_EQ(origins[200], 100u);
  EXPECT_EQ(origins[299], 199u);
}

TEST(LineOrigins, FightStageDropsOnlyTableHeaders) {
  // The second header, in small letters, has no rows: "end" is an ordinary
  // line.  The third stands under the second as a row of its table.
  std::string text = "Intro\nSKILL STAMINA\nFirst RAT 5 4\nSecond RAT 5 5\n\nORC SKILL 7 STAMINA 8\nskill stamina\nend\n";
  text += "\nSKILL STAMINA\nSKILL STAMINA\nBAT 1 1\n";
  LineMap origins;
  InsertFightMarksInPlace(text, "SKILL", "STAMINA", &origins);
  ASSERT_EQ(text, "Intro\n^First RAT s05/S04\n^Second RAT s05/S05\n\n^ORC s07/S08\nend\n\nSKILL STAMINA\n^BAT s01/S01\n");
  EXPECT_EQ(origins.InputLines(), (std::vector<std::size_t>{0, 2, 3, 4, 5, 7, 8, 10, 11}));
}

TEST(LineOrigins, PictureNames) {
  EXPECT_TRUE(IsBookBitmapName("12.BMP"));
  EXPECT_FALSE(IsBookBitmapName("12.bmp.txt"));
  EXPECT_EQ(BitmapParagraph("012.bmp"), 12);
  EXPECT_EQ(BitmapParagraph("photo.bmp"), 0);
  ParagraphTable table{{0, 5, 0, 20}, {true, true, false, true}, "-2"};  // NPAR 2, paragraph 2 missing
  EXPECT_TRUE(BitmapFitsParagraph(table, 1));
  EXPECT_FALSE(BitmapFitsParagraph(table, 2));
  EXPECT_FALSE(BitmapFitsParagraph(table, 3));
  EXPECT_FALSE(BitmapFitsParagraph(table, 0));
}

// Wherever every line normalises alone as it does in its book, the kept map
// is the map found by normalising each line again and matching it: books of
// changed, dropped, repeated and folded lines, with runs of empty lines
// longer than the look-ahead the first matching had.
TEST(LineOrigins, KeptMapIsTheMapOfLinesNormalisedAlone) {
  ConversionSettings s;
  s.skillWord = "SKILL";
  s.staminaWord = "STAMINA";
  s.replacements = {{"@@", ""}, {"\xAB ", "\""}, {"e'", "\xE9"}};
  const std::vector<std::string> pieces = {"Turn to 12.", "S-KILL 5 STA-MINA 4", "", "", "   ", "@@", "caf\xE9",
                                           "\xAB  hi", "same line", "same line", "12", "x  y\t\tz", "\xC6ther e'"};
  for (std::uint64_t seed = 1; seed <= 24; ++seed) {
    s.removeAccents = seed % 3 == 0;
    s.decomposeLigatures = seed % 4 == 0;
    s.tabsToSpaces = seed % 2 == 0;
    s.maxEmptyLines = static_cast<std::int32_t>(seed % 3);
    std::string text;
    std::uint64_t state = seed * 0x9E3779B97F4A7C15ull;
    for (int line = 0; line < 800; ++line) {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      text += pieces[(state >> 33) % pieces.size()];
      if ((state >> 20) % 7 == 0) text += " " + std::to_string(line);
      if ((state >> 24) % 97 == 0) text += std::string(70, '\n');  // more than any look-ahead
      text += (state >> 40) % 5 == 0 ? "\r\n" : "\n";
    }
    if (seed % 5 == 0) text = std::string(100, '\n') + text;
    const std::string folded = FoldCharacters(text, s.removeAccents, s.decomposeLigatures);
    const std::string normalised = NormaliseText(folded, s);
    EXPECT_EQ(KeptOrigins(folded, s), reference::NormalisedLineOrigins(text, normalised, s, true)) << seed;
  }
}

}  // namespace
}  // namespace tw
