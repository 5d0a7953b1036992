#include "conversion/fight_marks.h"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

struct FightCase {
  const char* text;
  const char* want;
};

void ExpectFights(const FightCase* begin, const FightCase* end, const char* skill, const char* stamina) {
  for (const FightCase* c = begin; c != end; ++c) {
    EXPECT_EQ(InsertFightMarks(c->text, skill, stamina), c->want) << testing::PrintToString(std::string(c->text));
    std::string inPlace = c->text;
    InsertFightMarksInPlace(inPlace, skill, stamina);
    EXPECT_EQ(inPlace, c->want) << "in place: " << testing::PrintToString(std::string(c->text));
  }
}

TEST(InsertFightMarks, EnemyTables) {
  const FightCase cases[] = {
      {"intro\nHABILETE ENDURANCE\nPremier GOBELIN 5 4\nSecond GOBELIN 5 5\n\nsuite\n",
       "intro\n^Premier GOBELIN H05/E04\n^Second GOBELIN H05/E05\n\nsuite\n"},
      // The header is found in any case; the names keep theirs.
      {"x\nHabilete Endurance\nOrc 10 12\n\n", "x\n^Orc H10/E12\n\n"},
      // The name keeps numbers that are not "D E".
      {"x\nHABILETE ENDURANCE\nGOBELIN 05 04\n\n", "x\n^GOBELIN 05 04 H05/E04\n\n"},
      // Rows that do not end with two positive scores stay; the table goes on.
      {"x\nHABILETE ENDURANCE\nGOBELIN 5\nORC 0 4\nTROLL 5 4 \nOGRE\t8  9\n\n",
       "x\nGOBELIN 5\nORC 0 4\nTROLL 5 4 \n^OGRE H08/E09\n\n"},
      // Without an empty line the table ends at a number line.
      {"x\nHABILETE ENDURANCE\nORC 7 8\nIl fuit.\n12\nORC 3 3\n",
       "x\n^ORC H07/E08\nIl fuit.\n12\nORC 3 3\n"},
      // Two tables; one right after the first ends.
      {"x\nHABILETE ENDURANCE\nA 1 2\n\nHABILETE ENDURANCE\nB 3 4\n\n", "x\n^A H01/E02\n\n^B H03/E04\n\n"},
      // A header without rows is dropped; one on the first line is no header.
      {"x\nHABILETE ENDURANCE\n", "x\n"},
      {"HABILETE ENDURANCE\nA 1 2\n\n", "HABILETE ENDURANCE\nA 1 2\n\n"},
      {"x\nHABILETE ENDURANCE \nA 1 2\n\n", "x\nHABILETE ENDURANCE \nA 1 2\n\n"},
  };
  ExpectFights(std::begin(cases), std::end(cases), "HABILETE", "ENDURANCE");
}

TEST(InsertFightMarks, RowsWithBlankRunsTabsAndOddFields) {
  const FightCase cases[] = {
      // Two blanks or a tab between the fields of a row.
      {"x\nHABILETE ENDURANCE\nGOBELIN  ROUGE 5 4\nABCDEFG\tROUGE 5 4\nABCDEFGH  5 4\n\n",
       "x\n^GOBELIN ROUGE H05/E04\n^ABCDEFG ROUGE H05/E04\n^ABCDEFGH H05/E04\n\n"},
      {"x\nHABILETE ENDURANCE\nLe tres grand GOBELIN des  montagnes 12 7\n\n",
       "x\n^Le tres grand GOBELIN des montagnes H12/E07\n\n"},
      // The last bytes of the text, fewer than eight.
      {"x\nHABILETE ENDURANCE\nA  1 2\n", "x\n^A H01/E02\n"},
      {"x\nHABILETE ENDURANCE\nORC 1 2", "x\nORC 1 2"},
      // Fields not written as the numbers are: "5 3" goes wherever it stands.
      {"x\nHABILETE ENDURANCE\nA 5 3 B 5.4 +3\n\n", "x\n^A  B 5.4 +3 H05/E03\n\n"},
      // The removal scans on after each occurrence, so the last "5 5" stays.
      {"x\nHABILETE ENDURANCE\nX 5 5 5\n\n", "x\n^X  5 H05/E05\n\n"},
      // A score past the 64-bit range reads as the largest value.
      {"x\nHABILETE ENDURANCE\nORC 99999999999999999999 7\n\n",
       "x\n^ORC 99999999999999999999 7 H9223372036854775807/E07\n\n"},
  };
  ExpectFights(std::begin(cases), std::end(cases), "HABILETE", "ENDURANCE");
}

TEST(InsertFightMarks, OneLineEnemies) {
  const FightCase cases[] = {
      {"GOBELIN HABILETE 7 ENDURANCE 9\n", "^GOBELIN H07/E09\n"},
      {"a\n  GOBELIN HABILETE: 7 ENDURANCE: 9  \nb\n", "a\n^GOBELIN H07/E09\nb\n"},
      {"Habilete : 7 Endurance : 9\n", "Habilete : 7 Endurance : 9\n"},
      {"Ajoutez 1 point d'HABILETE et 2 d'ENDURANCE\n", "Ajoutez 1 point d'HABILETE et 2 d'ENDURANCE\n"},
      {"Votre HABILETE vaut 7\n", "Votre HABILETE vaut 7\n"},       // no stamina word
      {"HABILETE ENDURANCE\n", "HABILETE ENDURANCE\n"},             // no scores
      {"ORC HABILETE 7 ENDURANCE\n", "ORC HABILETE 7 ENDURANCE\n"},
      {"ORC HABILETE\t7 ENDURANCE 9\n", "ORC HABILETE\t7 ENDURANCE 9\n"},  // a TAB fails
      {"A HABILETE 1 ENDURANCE 2\nB HABILETE 3 ENDURANCE 4\nfin HABILETE\n",
       "^A H01/E02\n^B H03/E04\nfin HABILETE\n"},
      {"HABILETE 5 ENDURANCE 6", "^ H05/E06"},                      // no LF at the end
      {"ORC HABILETE 099999999999999999999 ENDURANCE 1 2\n", "^ORC H9223372036854775807/E01\n"},
      // The start of a line far before the word, and of the text.
      {"intro\nLe grand GOBELIN HABILETE 7 ENDURANCE 9\n", "intro\n^Le grand GOBELIN H07/E09\n"},
      {"ab\ncd\nLe grand GOBELIN HABILETE 7 ENDURANCE 9", "ab\ncd\n^Le grand GOBELIN H07/E09"},
      {"Le grand GOBELIN HABILETE 7 ENDURANCE 9\n", "^Le grand GOBELIN H07/E09\n"},
  };
  ExpectFights(std::begin(cases), std::end(cases), "HABILETE", "ENDURANCE");
}

TEST(InsertFightMarks, WordsNearLineEnds) {
  // The words are found in any case, on the line right after an enemy or
  // far into a long one, and only within the line: a stamina word that the
  // line break cuts is none.
  const std::string prose(80, 'x');
  const struct {
    std::string text;
    std::string want;
  } cases[] = {
      {"A SKILL 1 STAMINA 2\nB sKiLl 3 StAmInA 4\nC SKILL 5 STAMINA 6 and more text after\n",
       "^A s01/S02\n^B s03/S04\nC SKILL 5 STAMINA 6 and more text after\n"},
      {"Orc SKILL 1 STAMI\nNA 2 and then a line long enough to read on\n",
       "Orc SKILL 1 STAMI\nNA 2 and then a line long enough to read on\n"},
      {"one\n" + prose + " Troll SKILL 7 STAMINA 8\n" + prose + "\n", "one\n^" + prose + " Troll s07/S08\n" + prose + "\n"},
      {"Orc SKILLS 1 STAMINA 2 and a long enough line\nskil SKIL STAMIN SKILL 3 STAMINA 4 ok\n",
       "Orc SKILLS 1 STAMINA 2 and a long enough line\nskil SKIL STAMIN SKILL 3 STAMINA 4 ok\n"},
      {"Orc SKILL 1 STAMINA 2\nnot a fight, only text that runs on\nElf SKILL 3 STAMINA 4",
       "^Orc s01/S02\nnot a fight, only text that runs on\n^Elf s03/S04"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InsertFightMarks(c.text, "SKILL", "STAMINA"), c.want) << testing::PrintToString(c.text);
  }
  // A letter whose two forms differ in more than one bit (\xFF and \x9F).
  EXPECT_EQ(InsertFightMarks("An orc of the hills and the woods \xFFSKILL 5 \x9FSTAMINA 6\n", "\x9FSKILL", "\x9FSTAMINA"),
            "^An orc of the hills and the woods y05/\x9F" "06\n");
}

TEST(InsertFightMarks, FightLinesLongerThanTheirLines) {
  // With one-letter words a fight line can outgrow its line.
  const FightCase cases[] = {
      {"ORC S5 T6\nx\nELF S 7 T 8\n", "^ORC S05/T06\nx\n^ELF S07/T08\n"},
  };
  ExpectFights(std::begin(cases), std::end(cases), "S", "T");
}

TEST(InsertFightMarks, EnglishWordsAndEmptyWords) {
  EXPECT_EQ(InsertFightMarks("GOBLIN SKILL 5 STAMINA 12\n", "SKILL", "STAMINA"), "^GOBLIN s05/S12\n");
  EXPECT_EQ(InsertFightMarks("x\nSKILL STAMINA\nGOBLIN 5 12\n\n", "Skill", "Stamina"), "x\n^GOBLIN s05/S12\n\n");
  const char* text = "x\nHABILETE ENDURANCE\nA 1 2\n\nB HABILETE 3 ENDURANCE 4\n";
  EXPECT_EQ(InsertFightMarks(text, "", "ENDURANCE"), text);
  EXPECT_EQ(InsertFightMarks(text, "HABILETE", ""), text);
}

TEST(FightLogLine, ParagraphsThatHoldTheFights) {
  const std::string text =
      "intro\n^X\n1\nno fight\n12\n^A\n45\n^B\n^C\ntext\n^D\n67\n^E\n\n";
  ParagraphTable table;
  // Paragraphs 1, 12, 45 and 67 of a hand-made table; the others are missing.
  table.entries.assign(69, 0);
  table.found.assign(69, false);
  table.found[0] = table.found[68] = true;
  for (int n : {1, 12, 45, 67}) {
    table.entries[static_cast<std::size_t>(n)] =
        static_cast<std::int64_t>(text.find("\n" + std::to_string(n) + "\n")) + 1;
    table.found[static_cast<std::size_t>(n)] = true;
  }
  table.entries[68] = static_cast<std::int64_t>(text.size());
  EXPECT_EQ(FightLogLine(text, table, 6), "Inserted 6 Fight marks in paragraphs 0, 12, 45(x3), 67");
}

TEST(FightLogLine, FoundParagraphsOnly) {
  // Paragraph 2 is missing: the fight after it belongs to 1.
  std::string text = "1\n^A\nx\n3\n^B\n\n";
  ParagraphTable table = FindParagraphs(text);
  ASSERT_FALSE(table.found[2]);
  EXPECT_EQ(FightLogLine(text, table, 2), "Inserted 2 Fight marks in paragraphs 1, 3");
  EXPECT_EQ(FightLogLine("intro\n1\nx\n\n", FindParagraphs("intro\n1\nx\n\n"), 0),
            "Inserted 0 Fight marks in paragraphs ");
}

}  // namespace
}  // namespace tw
