// The fight stage against its first, plain form on many generated texts:
// enemy tables and one-line enemies written every way a book may write
// them, with the near misses that must stay ordinary text.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "conversion/fight_marks.h"
#include "tests/reference/fight_marks_reference.h"
#include "text/text.h"

namespace tw {
namespace {

struct WordPair {
  const char* skill;
  const char* stamina;
};

// Words that start alike and not, one-letter words, words of which one
// starts the other, accented words, a letter whose forms differ in more than
// one bit, words with a blank or a colon in them.
constexpr WordPair kWordPairs[] = {
    {"SKILL", "STAMINA"}, {"HABILETE", "ENDURANCE"}, {"S", "T"},          {"skill", "stamina"},
    {"Force", "Fortune"}, {"AB", "ABC"},             {"ABC", "AB"},       {"\xE9lan", "\xC9nergie"},
    {"\xFFSKILL", "\x9FSTAMINA"}, {"HAB ILE", "END"}, {"A:", "B"},         {"X", "X"},
    {"SK\nILL", "END"},  // a header of two lines
};

class TextMaker {
 public:
  TextMaker(unsigned seed, WordPair words) : random_(seed), skill_(words.skill), stamina_(words.stamina) {}

  std::string Text() {
    std::string text;
    for (std::size_t lines = Below(14); lines > 0; --lines) AppendPiece(text);
    if (!text.empty() && Below(4) == 0) text.pop_back();  // no LF at the end
    return text;
  }

 private:
  std::size_t Below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

  template <std::size_t N>
  std::string Pick(const char* const (&items)[N]) {
    return items[Below(N)];
  }

  // The word in mixed case, now and then cut short or run on.
  std::string Word(const std::string& word) {
    std::string out;
    for (char c : word) out.push_back(Below(3) == 0 ? LowerByte(c) : Below(2) == 0 ? UpperByte(c) : c);
    switch (Below(12)) {
      case 0: return out.substr(0, out.size() - 1);  // SKIL
      case 1: return out + "S";                      // SKILLS
      case 2: return out.substr(0, 1) + "-" + out.substr(1);
      default: return out;
    }
  }

  std::string Blanks() { return Pick({" ", " ", " ", "  ", "\t", " \t ", "   "}); }

  std::string Score() {
    return Pick({"5", "12", "7", "05", "0", "00", "1", "99", "100", "123", "-3", "+3", "5.5", "4.5", "2.51", "",
                 "x", "5x", "99999999999999999999", "9223372036854775808", "7 8"});
  }

  std::string Name() {
    std::string name = Pick({"GOBLIN", "Premier GOBELIN", "orc", "Le grand TROLL des collines", "", "Rat 5",
                             "Elf 05 04", "Orc 5 12 Orc", "X 5 5", "^", "Ogre\tBrun"});
    if (Below(5) == 0) name = Blanks() + name;
    return name;
  }

  void AppendTable(std::string& text) {
    // The header: a line of its own, or a near miss that is no header.
    text += Word(skill_) + Pick({" ", " ", " ", "  ", "\t"}) + Word(stamina_) + Pick({"", "", "", " ", ":"}) + "\n";
    for (std::size_t rows = Below(6); rows > 0; --rows) {
      switch (Below(8)) {
        case 0: text += Name() + "\n"; break;
        case 1: text += Name() + Blanks() + Score() + "\n"; break;
        default: text += Name() + Blanks() + Score() + Blanks() + Score() + Pick({"", "", " ", "\t"}) + "\n"; break;
      }
    }
    text += Pick({"\n", "12\n", "", "Il fuit.\n"});
  }

  void AppendOneLineEnemy(std::string& text) {
    const std::string skill = Word(skill_) + Pick({"", "", ":", " :", ": "});
    const std::string stamina = Word(stamina_) + Pick({"", "", ":", " :", ": "});
    switch (Below(6)) {
      case 0: text += Name() + Blanks() + stamina + Blanks() + Score() + Blanks() + skill + Blanks() + Score(); break;
      case 1: text += Name() + Blanks() + skill + Blanks() + Score() + "\n" + stamina + Blanks() + Score(); break;
      case 2: text += "Ajoutez " + Score() + " points de " + skill + " et " + Score() + " de " + stamina; break;
      default:
        text += Name() + Blanks() + skill + Blanks() + Score() + Blanks() + stamina + Blanks() + Score() +
                Pick({"", "", " ", "  ", "\t"});
        break;
    }
    text += "\n";
  }

  void AppendPiece(std::string& text) {
    switch (Below(10)) {
      case 0:
      case 1: AppendTable(text); break;
      case 2:
      case 3:
      case 4: AppendOneLineEnemy(text); break;
      case 5: text += Pick({"1", "12", "400", ""}) + "\n"; break;
      case 6: text += "Votre " + Word(skill_) + " vaut " + Score() + ".\n"; break;
      default: text += Pick({"Vous entrez dans une salle.", "Turn to 12.", "", " "}) + "\n"; break;
    }
  }

  std::mt19937 random_;
  std::string skill_, stamina_;
};

// The bytes, and the line each line of them came from.
TEST(FightMarksDifferential, GivesTheBytesOfThePlainStage) {
  unsigned seed = 1;
  for (const WordPair& words : kWordPairs) {
    int fights = 0;
    for (int round = 0; round < 1500; ++round, ++seed) {
      TextMaker maker(seed, words);
      const std::string text = maker.Text();
      std::vector<std::size_t> wantOrigins;
      const std::string want = reference::InsertFightMarks(text, words.skill, words.stamina, &wantOrigins);
      ASSERT_EQ(InsertFightMarks(text, words.skill, words.stamina), want)
          << words.skill << "/" << words.stamina << " seed " << seed << ": " << testing::PrintToString(text);
      std::string inPlace = text;
      LineMap origins;
      InsertFightMarksInPlace(inPlace, words.skill, words.stamina, &origins);
      ASSERT_EQ(inPlace, want) << words.skill << "/" << words.stamina << " seed " << seed;
      ASSERT_EQ(origins.InputLines(), wantOrigins) << words.skill << "/" << words.stamina << " seed " << seed;
      fights += static_cast<int>(CountByte(want, '^') - CountByte(text, '^'));
    }
    // The texts hold fights for every pair, so the comparison is not only
    // one of texts left alone.
    EXPECT_GT(fights, 100) << words.skill << "/" << words.stamina;
  }
}

}  // namespace
}  // namespace tw
