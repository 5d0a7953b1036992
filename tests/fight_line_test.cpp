/*
 * Checks the one-line form of a fight, such as "^GOBLIN s05/S12", in both directions. The first
 * tests pin its parts, the two initials and the padded scores, and then the line that
 * AppendFightLine joins from them. The later ones give such lines to ReadFightLine, which must
 * return the same name and scores, and then lines of other shapes, where parts that are absent
 * read as empty or 0.
 */
#include "conversion/fight_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace tw {
namespace {

// When both words start with the same letter, case tells them apart: s for skill, S for stamina.
// Otherwise both initials are capitals, whatever the case of the words.
TEST(FightLine, InitialsAndTwoDigits) {
  EXPECT_EQ(SkillInitial("SKILL", "STAMINA"), 's');
  EXPECT_EQ(SkillInitial("skill", "stamina"), 's');
  EXPECT_EQ(SkillInitial("HABILETE", "ENDURANCE"), 'H');
  EXPECT_EQ(SkillInitial("habilete", "endurance"), 'H');
  // A lower-case \xFF would read as a picture marker on the handheld.
  EXPECT_EQ(SkillInitial("\x9FSKILL", "\x9FSTAMINA"), 'y');
  EXPECT_EQ(FightLineInitials("habilete", "endurance").stamina, 'E');
  EXPECT_EQ(FightLineInitials("skill", "\xFFtamina").stamina, '\x9F');
  EXPECT_EQ(TwoDigits("5"), "05");
  EXPECT_EQ(TwoDigits("12"), "12");
  EXPECT_EQ(TwoDigits("123"), "123");
  // Only the first number counts, and blanks before it are skipped.
  EXPECT_EQ(TwoDigits(" 7 8"), "07");
  EXPECT_EQ(TwoDigits(""), "00");
  EXPECT_EQ(TwoDigits("abc"), "00");
  // The minus sign is not one of the two digits.
  EXPECT_EQ(TwoDigits("-5"), "-05");
  EXPECT_EQ(TwoDigits("-12"), "-12");
  // Numbers beyond 64 bits stop at the nearest limit.
  EXPECT_EQ(TwoDigits("99999999999999999999"), "9223372036854775807");
  EXPECT_EQ(TwoDigits("-99999999999999999999"), "-9223372036854775808");
}

TEST(FightLine, WrittenForm) {
  const struct {
    FightLine fight;
    FightInitials initials;
    const char* want;
  } cases[] = {
      {{"GOBLIN", 5, 12}, {'s', 'S'}, "^GOBLIN s05/S12"},
      {{"GOBELIN", 5, 12}, {'H', 'E'}, "^GOBELIN H05/E12"},
      {{"", 0, 100}, {'s', 'S'}, "^ s00/S100"},
      {{"Le grand ORC", -3, -10}, {'s', 'S'}, "^Le grand ORC s-03/S-10"},
  };
  for (const auto& c : cases) {
    // Starts with text in the line to show that the fight is added after it.
    std::string line = "kept";
    AppendFightLine(line, c.fight, c.initials);
    EXPECT_EQ(line, std::string("kept") + c.want);
  }
}

TEST(FightLine, ReadsBackWhatItWrites) {
  constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kHighest = std::numeric_limits<std::int64_t>::max();
  // Names with blanks, slashes, digits and "^" imitate the line's own separators, so a reader that
  // split at the first one would fail.
  const std::string names[] = {"GOBLIN", "", "Le grand GOBELIN des montagnes", "ORC ", " ORC", "a/b 12 7",
                               "^^", "\xFF\x9F", "5 4", "  "};
  const std::int64_t scores[] = {0, 1, 9, 10, 99, 100, 123, -1, -9, -10, -123, kHighest, kLowest};
  // A slash, a digit or a minus as initial must not be read as a separator or as part of the
  // score.
  const FightInitials initials[] = {{'s', 'S'}, {'H', 'E'}, {'/', '/'}, {'7', '-'}, {'y', '\x9F'}};
  for (const std::string& name : names) {
    for (const std::int64_t skill : scores) {
      // Pairing each score with 12 and with itself puts every value in both places without trying
      // all pairs.
      for (const std::int64_t stamina : {std::int64_t{12}, skill}) {
        for (const FightInitials& letters : initials) {
          std::string line;
          AppendFightLine(line, {name, skill, stamina}, letters);
          const FightLine read = ReadFightLine(line);
          EXPECT_EQ(read.enemy, name) << line;
          EXPECT_EQ(read.skill, skill) << line;
          EXPECT_EQ(read.stamina, stamina) << line;
        }
      }
    }
  }
}

// A missing part does not spoil the others: "^ORC s/S7" still gives the name and stamina 7, with
// skill 0.
TEST(FightLine, LinesItNeverWroteReadAsWhatTheyHold) {
  const struct {
    const char* line;
    const char* enemy;
    std::int64_t skill, stamina;
  } cases[] = {
      {"^", "", 0, 0},
      {"", "", 0, 0},
      {"^ORC", "", 0, 0},            // no blank: no name
      {"^ORC s05", "ORC", 0, 0},     // no "/": no scores
      {"^ORC s05/", "ORC", 5, 0},
      {"^ORC s/S7", "ORC", 0, 7},
      {"^ORC x5.5/y7x", "ORC", 6, 7},  // the scores read as NumberValue reads them
  };
  for (const auto& c : cases) {
    const FightLine read = ReadFightLine(c.line);
    EXPECT_EQ(read.enemy, c.enemy) << c.line;
    EXPECT_EQ(read.skill, c.skill) << c.line;
    EXPECT_EQ(read.stamina, c.stamina) << c.line;
  }
}

}  // namespace
}  // namespace tw
