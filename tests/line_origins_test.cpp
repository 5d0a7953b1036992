// The maps that lead a stage's output lines back to the lines they came
// from, and the picture-name rules the bitmap stage shares with the check.
#include <gtest/gtest.h>

#include <iterator>

#include "conversion/bitmaps.h"
#include "conversion/fight_marks.h"
#include "conversion/normalise.h"
#include "text/text.h"

namespace tw {
namespace {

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
    const std::string normalised = NormaliseText(c.text, s);
    EXPECT_EQ(NormalisedLineOrigins(c.text, normalised, s).InputLines(), c.origins) << c.text << "\n->\n" << normalised;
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
  EXPECT_EQ(NormalisedLineOrigins(text, normalised, s).InputLines(),
            (std::vector<std::size_t>{2, 6, 10, 14, 18, 22}));
}

// Folding each line as it is read gives the map of the folded text, also
// where a pair writes back a letter that folding takes away.
TEST(LineOrigins, LinesFoldedAsTheyAreReadLeadWhereTheFoldedTextDoes) {
  ConversionSettings s;
  s.replacements = {{"e'", "\xE9"}, {"@@", ""}};
  const std::string texts[] = {
      "\xC9t\xE9\n\n\n\xE9\nc\x9Cur e'\n@@\n\xC6ther\r\nend",
      "\xE9\n\xE9\ne'\n\n\n\n\nSKI-LL \xE0 5\n",
      "",
  };
  for (const std::string& raw : texts) {
    for (const bool accents : {false, true}) {
      s.removeAccents = accents;
      s.decomposeLigatures = !accents;
      const std::string folded = FoldCharacters(raw, s.removeAccents, s.decomposeLigatures);
      const std::string normalised = NormaliseText(folded, s);
      EXPECT_EQ(NormalisedLineOrigins(raw, normalised, s, true).InputLines(),
                NormalisedLineOrigins(folded, normalised, s).InputLines()) << raw;
    }
  }
}

TEST(LineOrigins, FightStageDropsOnlyTableHeaders) {
  // The second header, in small letters, has no rows: "end" is an ordinary line.
  const std::string text = "Intro\nSKILL STAMINA\nFirst RAT 5 4\nSecond RAT 5 5\n\nORC SKILL 7 STAMINA 8\nskill stamina\nend\n";
  const std::string marked = InsertFightMarks(text, "SKILL", "STAMINA");
  ASSERT_EQ(marked, "Intro\n^First RAT s05/S04\n^Second RAT s05/S05\n\n^ORC s07/S08\nend\n");
  EXPECT_EQ(FightLineOrigins(text, marked, "SKILL", "STAMINA").InputLines(), (std::vector<std::size_t>{0, 2, 3, 4, 5, 7}));
}

// The line map as it was first written, from the whole text before the
// stage, to compare the map made from its header lines alone with.
std::vector<std::size_t> PlainFightLineOrigins(const std::string& text, const std::string& marked,
                                               const std::string& header) {
  auto lines = [](const std::string& t) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < t.size();) {
      const std::size_t lf = std::min(t.find('\n', at), t.size());
      out.push_back(t.substr(at, lf - at));
      at = lf + 1;
    }
    return out;
  };
  const std::vector<std::string> before = lines(text), after = lines(marked);
  std::vector<std::size_t> origins;
  std::size_t i = 0;
  for (const std::string& line : after) {
    while (i > 0 && i + 1 < before.size() && before[i] != line && UpperText(before[i]) == header) ++i;
    origins.push_back(std::min(i, before.empty() ? 0 : before.size() - 1));
    ++i;
  }
  return origins;
}

TEST(LineOrigins, FightMapFromTheHeadersAloneIsTheMapFromTheWholeText) {
  const char* pieces[] = {"SKILL STAMINA\n", "skill Stamina\n", "RAT 5 4\n", "ORC\t7  8\n", "\n", "text\n",
                          "SKILL STAMINA x\n", "GOBLIN SKILL 5 STAMINA 4\n", "turn to >2\n"};
  std::uint64_t seed = 7;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    const int count = static_cast<int>((seed >> 33) % 12);
    for (int k = 0; k < count; ++k) {
      seed = seed * 6364136223846793005u + 1442695040888963407u;
      text += pieces[(seed >> 33) % std::size(pieces)];
    }
    if (round % 5 == 0 && !text.empty()) text.pop_back();  // no LF at the end
    const std::string marked = InsertFightMarks(text, "SKILL", "STAMINA");
    ASSERT_EQ(FightLineOrigins(FindFightHeaders(text, "SKILL", "STAMINA"), marked).InputLines(),
              PlainFightLineOrigins(text, marked, "SKILL STAMINA"))
        << text;
  }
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

// A book matched in two halves at once gives the map of one walk, whether
// the second half's guessed start holds or not: books of changed, dropped
// and repeated lines, the middle landing on each kind; with a pair that
// breaks lines, the one walk loses its way and the guess is not taken.
TEST(LineOrigins, TwoHalvesAtOnceMapAsOneWalk) {
  ConversionSettings s;
  s.skillWord = "SKILL";
  s.staminaWord = "STAMINA";
  s.removeAccents = true;
  s.replacements = {{"@@", ""}, {"<>", "\n"}, {"\xAB ", "\""}};
  std::vector<std::string> pieces = {"Turn to 12.", "S-KILL 5 STA-MINA 4", "", "   ", "@@", "caf\xE9",
                                     "\xAB  hi", "same line", "same line", "12", "x  y\t\tz"};
  for (std::uint64_t seed = 1; seed <= 16; ++seed) {
    if (seed == 9) pieces.push_back("a<>b");
    std::string text;
    std::uint64_t state = seed * 0x9E3779B97F4A7C15ull;
    for (int line = 0; line < 3000; ++line) {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      text += pieces[(state >> 33) % pieces.size()];
      if ((state >> 20) % 7 == 0) text += " " + std::to_string(line);
      text += (state >> 40) % 5 == 0 ? "\r\n" : "\n";
    }
    const std::string normalised = NormaliseText(FoldCharacters(text, true, false), s);
    const std::vector<std::size_t> oneWalk = NormalisedLineOrigins(text, normalised, s, true, SIZE_MAX).InputLines();
    EXPECT_EQ(NormalisedLineOrigins(text, normalised, s, true, 0).InputLines(), oneWalk) << seed;
  }
}

}  // namespace
}  // namespace tw
