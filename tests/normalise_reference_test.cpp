// The fast folding and normalisation against the plain reference in
// tests/reference/, on many generated texts and settings.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "conversion/normalise.h"
#include "tests/reference/normalise_reference.h"
#include "text/text.h"

namespace tw {
namespace {

// Words as gamebooks and users give them, and words that stress the
// repairs: ones that overlap themselves or each other, that hold a hyphen, a
// blank or a colon (or are nothing else), that are too long for a word-sized
// comparison, that are typed in small letters (the " :" repair uses them as
// typed), that hold a high byte, that are too short to break, or that are
// missing.
const std::pair<const char*, const char*> kWords[] = {
    {"SKILL", "STAMINA"},   {"HABILETE", "ENDURANCE"}, {"Skill", "Stamina"},
    {"AB", "BA"},           {"AAA", "AAAAA"},          {"A-B", "AB"},
    {"SK:ILL", "STA MINA"}, {"ENDURANCES", "ABCDEFGHIJKL"}, {"SKILL", "SKILL"},
    {"", "STAMINA"},        {"HABILET\xC9", "ENDURANCE"}, {"X", "YZ"},
    {" :", "A"},            {" ", ":"},
};

// Replacement tables of several shapes: one-byte pairs from the top of the
// table (chained, and one that makes an LF), pairs that grow the text, that
// hold LFs on either side, that make or break detection words and colons,
// that make byte 255, an empty search, and one that never matches.
std::vector<ReplacementTable> Tables() {
  return {
      {},
      DefaultReplacementTable(),
      {{"\x92", "\xB0"}, {"\xB0", "o"}, {"\xAB", "x"}, {"\xAB", "never"}, {"o", "0"}},
      {{"\x92", "\n"}, {"\xBB", "\r"}, {"\xE9", "\t"}},
      {{"\x92", "'"}, {"<", "\n\n"}, {"a", "b  c"}, {"\n\n", "\n"}},
      {{"\n", " "}, {"\r", ""}, {"-", "--"}},
      {{"e", "SKI-LL"}, {"o", "STAMINA :"}, {"i", "HABI-"}, {"u", "LETE"}},
      {{"", "x"}, {"q", "\xFF\x92"}, {"\x92", "!"}, {"\xA0", "NBSP"}, {"  ", "\t"}},
      {{" :", ":"}, {":", " :"}, {"LS", "L S"}, {"the", ""}},
      {{"\xFF", "\xFE"}, {"\xC6", "AE"}, {"\xB0", "\xA0\xA0"}, {"\x9C", "oe\n"}},
  };
}

// Random texts of tokens: words, the detection words whole, broken by
// hyphens, joined and followed by colons, blanks, tabs, line breaks of every
// kind and in runs, and high bytes.
class TextMaker {
 public:
  TextMaker(const char* skill, const char* stamina, unsigned seed)
      : skill_(skill), stamina_(stamina), upperSkill_(UpperText(skill_)),
        upperStamina_(UpperText(stamina_)), random_(seed) {}

  std::string Text(std::size_t tokens) {
    std::string text;
    for (std::size_t i = 0; i < tokens; ++i) text += Token();
    return text;
  }

 private:
  std::size_t Below(std::size_t n) { return n == 0 ? 0 : random_() % n; }
  std::string Run(char c, std::size_t most) { return std::string(1 + Below(most), c); }

  std::string DetectionWord() {
    std::string word = Below(2) ? upperSkill_ : upperStamina_;
    switch (Below(6)) {
      case 0: return word;
      case 1: return Below(2) ? skill_ : stamina_;  // as typed
      case 2: return upperSkill_ + upperStamina_;
      case 3: return upperStamina_ + upperSkill_;
      default: break;
    }
    // One hyphen or two, anywhere, the ends too.
    for (std::size_t k = 1 + Below(2); k > 0; --k) word.insert(Below(word.size() + 1), 1, '-');
    return word;
  }

  std::string Token() {
    static const char* const kPlain[] = {"the", "and", "Turn", "to", "42", "LS", "A", ":", " :", "-", "--",
                                         "----------", "e", "o", "q", "<", "a"};
    switch (Below(16)) {
      case 0: case 1: case 2: return kPlain[Below(std::size(kPlain))];
      case 3: case 4: {
        std::string word = DetectionWord();
        const char* const kAfter[] = {"", " :", ":", " : 7", "  :", " \t:"};
        return word + kAfter[Below(std::size(kAfter))];
      }
      case 5: return Run(' ', 12);
      case 6: return Run('\t', 4);
      case 7: return Below(2) ? "\r\n" : "\n";
      case 8: return Run('\n', 12);
      case 9: {
        std::string breaks;
        for (std::size_t k = 1 + Below(10); k > 0; --k) breaks += "\r\n";
        return breaks;
      }
      case 10: {
        const char* const kLines[] = {"\r", "\n \n", "\n  \n", " \r\n", "\r\n \r\n", "\n\t\n", " \n"};
        return kLines[Below(std::size(kLines))];
      }
      case 11: return Run('\xA0', 10);
      case 12: {
        const char kHigh[] = {'\xFF', '\x92', '\xAB', '\xBB', '\xB0', '\xC6', '\x9C', '\xE9', '\xC9'};
        return std::string(1, kHigh[Below(std::size(kHigh))]);
      }
      case 13: return std::string(1, static_cast<char>(128 + Below(128)));
      case 14: {
        // A piece of a word: its start or its end.
        const std::string& word = Below(2) ? upperSkill_ : upperStamina_;
        const std::size_t cut = Below(word.size() + 1);
        return Below(2) ? word.substr(0, cut) : word.substr(cut);
      }
      default: return std::string(1, static_cast<char>(32 + Below(95)));
    }
  }

  std::string skill_, stamina_, upperSkill_, upperStamina_;
  std::mt19937 random_;
};

TEST(NormaliseAgainstReference, GeneratedTextsAndSettings) {
  const std::vector<ReplacementTable> tables = Tables();
  const std::int32_t kMaxEmpty[] = {-3, 0, 0, 1, 2, 5, 1000000};
  std::mt19937 random(2024);
  unsigned seed = 1;
  for (const auto& [skill, stamina] : kWords) {
    TextMaker maker(skill, stamina, seed++);
    for (int round = 0; round < 2000; ++round) {
      ConversionSettings s;
      s.skillWord = skill;
      s.staminaWord = stamina;
      s.tabsToSpaces = random() % 2 == 0;
      s.maxEmptyLines = kMaxEmpty[random() % std::size(kMaxEmpty)];
      s.replacements = tables[random() % tables.size()];
      // Now and then a long text, for the passes that go a word or a block at a time.
      const std::string text = maker.Text(round % 10 == 0 ? 300 + random() % 1200 : random() % 60);
      std::vector<std::string> warnings, wantWarnings;
      const std::string want = reference::NormaliseText(text, s, &wantWarnings);
      ASSERT_EQ(NormaliseText(text, s, &warnings), want)
          << skill << "/" << stamina << " tabs " << s.tabsToSpaces << " max " << s.maxEmptyLines
          << " pairs " << testing::PrintToString(s.replacements.size()) << " " << testing::PrintToString(text);
      EXPECT_EQ(warnings, wantWarnings);
      std::string inPlace = text;
      NormaliseTextInPlace(inPlace, s);
      ASSERT_EQ(inPlace, want) << testing::PrintToString(text);
    }
  }
}

TEST(NormaliseAgainstReference, PairsThatWouldGrowTooMuch) {
  // A quarter of the limit per occurrence: one goes in and the pair after
  // it grows what it made; four are refused, and the last pair sees them.
  const std::string quarter(kMaxNormalisedText / 4, 'z');
  ConversionSettings s;
  s.replacements = {{"Q", quarter}, {"zzzz", "zzzzz"}, {"Q", "q"}};
  for (int count : {0, 1, 4, 5}) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "a Q ";
    std::vector<std::string> warnings, wantWarnings;
    const std::string want = reference::NormaliseText(text, s, &wantWarnings);
    EXPECT_TRUE(NormaliseText(text, s, &warnings) == want) << count;
    EXPECT_EQ(warnings, wantWarnings) << count;
  }
}

TEST(FoldAgainstReference, RandomBytesEverySwitchWithProgress) {
  std::mt19937 random(99);
  for (int round = 0; round < 200; ++round) {
    // Runs of plain bytes of every length between high ones.
    std::string text;
    const std::size_t length = round % 20 == 0 ? 20000 : random() % 200;
    while (text.size() < length) {
      text.append(random() % 24, static_cast<char>('a' + random() % 26));
      text.push_back(static_cast<char>(random() % 256));
    }
    for (int switches = 0; switches < 4; ++switches) {
      const bool accents = switches & 1;
      const bool ligatures = switches & 2;
      std::vector<int> posts, wantPosts;
      ProgressReporter progress{[&](int p) { posts.push_back(p); }};
      ProgressReporter wantProgress{[&](int p) { wantPosts.push_back(p); }};
      ASSERT_EQ(FoldCharacters(text, accents, ligatures, &progress),
                reference::FoldCharacters(text, accents, ligatures, &wantProgress))
          << switches << " " << testing::PrintToString(text);
      EXPECT_EQ(posts, wantPosts);
      EXPECT_EQ(FoldCharacters(text, accents, ligatures), reference::FoldCharacters(text, accents, ligatures));
    }
  }
}

}  // namespace
}  // namespace tw
