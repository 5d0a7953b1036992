#include "conversion/normalise.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/reference/normalise_reference.h"
#include "text/text.h"

namespace tw {
namespace {

ConversionSettings PlainSettings() {
  ConversionSettings s;
  s.replacements.clear();
  s.tabsToSpaces = false;
  s.maxEmptyLines = 0;
  return s;
}

std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }

TEST(FoldCharacters, AccentsAndLigaturesAsConfigured) {
  const std::string eleve = Byte(0xC9) + "l" + Byte(0xE8) + "ve";  // Élève
  const std::string coeur = "C" + Byte(0x9C) + "ur";                // Cœur
  const std::string aether = Byte(0xC6) + "ther";                  // Æther
  EXPECT_EQ(FoldCharacters(eleve, true, false), "Eleve");
  EXPECT_EQ(FoldCharacters(aether, true, false), aether);
  EXPECT_EQ(FoldCharacters(coeur, true, true), "Coeur");
  EXPECT_EQ(FoldCharacters(aether, true, true), "AEther");
  EXPECT_EQ(FoldCharacters(eleve + coeur, false, true), eleve + "Coeur");
  EXPECT_EQ(FoldCharacters("", true, true), "");
}

TEST(FoldCharacters, EveryByteFollowsTheTable) {
  // Byte -> result of the accent rule, for the bytes it changes.
  std::string accents(256, '\0');
  auto set = [&](int from, int to, char base) {
    for (int b = from; b <= to; ++b) accents[static_cast<std::size_t>(b)] = base;
  };
  set(192, 197, 'A'); set(224, 229, 'a'); set(199, 199, 'C'); set(231, 231, 'c');
  set(200, 203, 'E'); set(232, 235, 'e'); set(204, 207, 'I'); set(236, 239, 'i');
  set(209, 209, 'N'); set(241, 241, 'n'); set(210, 214, 'O'); set(242, 246, 'o');
  set(217, 220, 'U'); set(249, 252, 'u'); set(221, 221, 'Y'); set(159, 159, 'Y');
  set(253, 253, 'y'); set(255, 255, 'y'); set(138, 138, 'S'); set(154, 154, 's');
  set(142, 142, 'Z'); set(158, 158, 'z');
  auto ligature = [](int b) -> std::string {
    switch (b) {
      case 198: return "AE";
      case 230: return "ae";
      case 140: return "OE";
      case 156: return "oe";
      default: return "";
    }
  };
  for (int b = 0; b < 256; ++b) {
    const std::string in = Byte(b);
    const char a = accents[static_cast<std::size_t>(b)];
    const std::string lig = ligature(b);
    EXPECT_EQ(FoldCharacters(in, true, false), a ? std::string(1, a) : in) << b;
    EXPECT_EQ(FoldCharacters(in, false, true), lig.empty() ? in : lig) << b;
    EXPECT_EQ(FoldCharacters(in, true, true), a ? std::string(1, a) : (lig.empty() ? in : lig)) << b;
  }
  // Letters without a canonical decomposition stay: Ø ø Ð ð Þ þ ß.
  const std::string kept = Byte(0xD8) + Byte(0xF8) + Byte(0xD0) + Byte(0xF0) + Byte(0xDE) + Byte(0xFE) + Byte(0xDF);
  EXPECT_EQ(FoldCharacters(kept, true, true), kept);
}

TEST(FoldCharacters, ReportsProgressAfterEachInputByte) {
  std::vector<int> posts;
  ProgressReporter progress{[&](int p) { posts.push_back(p); }};
  // Ligatures lengthen the output; progress follows the input.
  FoldCharacters(Byte(0xC6) + Byte(0xC6) + "ab", true, true, &progress);
  // round(65535 * i / 4) for i = 0..3; 32767.5 goes to the even neighbour.
  EXPECT_EQ(posts, (std::vector<int>{0, 16384, 32768, 49151}));
}

TEST(FoldCharacters, LongMixedTextFoldsAndReportsAsByteByByte) {
  // Runs of plain bytes of every length between folded ones, long enough
  // that progress is posted from inside the runs.
  std::mt19937 rng(7);
  std::string text;
  while (text.size() < 300000) {
    text.append(rng() % 20, 'x');
    text += Byte(static_cast<int>(0x80 + rng() % 128));
  }
  std::string want;
  std::vector<int> wantPosts;
  ProgressReporter reference{[&](int p) { wantPosts.push_back(p); }};
  for (std::size_t i = 0; i < text.size(); ++i) {
    want += FoldCharacters(text.substr(i, 1), true, true);
    ReportProgress(reference, i, text.size());
  }
  std::vector<int> posts;
  ProgressReporter progress{[&](int p) { posts.push_back(p); }};
  EXPECT_EQ(FoldCharacters(text, true, true, &progress), want);
  EXPECT_EQ(posts, wantPosts);
  EXPECT_EQ(FoldCharacters(text, true, true), want);  // in pieces, with no progress to cut them
}

TEST(NormaliseText, LineEndsBlanksAndEmptyLines) {
  struct Case {
    std::string in;
    bool tabs;
    int maxEmpty;
    std::string want;
  };
  const Case cases[] = {
      {"A\r\n\r\n\r\nB", false, 1, "A\n\nB\n"},
      {"A\r\n\r\n\r\nB", false, 0, "A\nB\n"},
      {"A\r\n\r\n\r\nB", false, -5, "A\nB\n"},           // below 0 counts as 0
      {"A\n\n\n\n\nB", false, 2147483647, "A\n\n\n\n\nB\n"},  // no huge pattern, nothing cut
      {"A\rB", false, 0, "A\rB\n"},                      // a lone CR stays
      {"\n\n\nA\n\n\n", false, 3, "A\n"},
      {"", false, 0, "\n"},
      {"A\n   \nB", false, 0, "A\nB\n"},
      {"A\n \n \n  \nB", false, 9, "A\nB\n"},            // lines of blanks vanish
      {"  \nA", false, 0, " \nA\n"},                      // except a first one
      {"A\n\n \n", false, 3, "A\n"},                       // one LF at the end, always
      {"A\n\t\t\nB", false, 0, "A\n\t\nB\n"},
      {"A\t\tB", true, 0, "A B\n"},
      {"A" + Byte(0xA0) + Byte(0xA0) + " B", false, 0, "A B\n"},
      {"a" + Byte(0xFF) + "b", false, 0, "ayb\n"},       // 255 opens an image block
  };
  for (const Case& c : cases) {
    ConversionSettings s = PlainSettings();
    s.tabsToSpaces = c.tabs;
    s.maxEmptyLines = c.maxEmpty;
    EXPECT_EQ(NormaliseText(c.in, s), c.want) << testing::PrintToString(c.in);
  }
}

std::string Framed(std::string text) {
  std::size_t b = text.find_first_not_of('\n');
  text = b == std::string::npos ? "" : text.substr(b);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text + "\n";
}

// The normalisation written with the whole-text operations, step by step.
std::string ReferenceNormalise(std::string text, int maxEmptyLines) {
  text = Framed(ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\xA0", " "));
  text = ReplaceUntilGone(text, "  ", " ");
  text = ReplaceUntilGone(text, "\t\t", "\t");
  text = ReplaceUntilGone(text, "\n \n", "\n");
  text = ReplaceUntilGone(text, std::string(maxEmptyLines + 2, '\n'), std::string(maxEmptyLines + 1, '\n'));
  // A line of blanks at the end leaves its LF behind: framed again.
  return Framed(text);
}

TEST(NormaliseText, LinearPassesMatchRepeatedReplacement) {
  std::mt19937 random(12345);
  const char alphabet[] = {' ', ' ', '\n', '\n', '\t', '\r', 'a'};
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) text.push_back(alphabet[random() % sizeof alphabet]);
    ConversionSettings s = PlainSettings();
    s.maxEmptyLines = static_cast<int>(random() % 4);
    ASSERT_EQ(NormaliseText(text, s), ReferenceNormalise(text, s.maxEmptyLines))
        << testing::PrintToString(text) << " max " << s.maxEmptyLines;
  }
}

TEST(NormaliseText, LongTextsMatchRepeatedReplacement) {
  // Mostly plain bytes, so that whole words pass at once between the runs,
  // and runs of line breaks and no-break spaces a word long or more.
  std::mt19937 random(777);
  const std::string pieces[] = {"a", "b", "c", "d", " ", " ", "  ", "\t", "\t\t", "\n", "\r\n",
                                "\r\n\r\n\r\n\r\n\r\n", " \r\n", std::string(9, '\xA0'), "\r"};
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const int count = static_cast<int>(random() % 120);
    for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
    ConversionSettings s = PlainSettings();
    s.maxEmptyLines = static_cast<int>(random() % 3);
    ASSERT_EQ(NormaliseText(text, s), ReferenceNormalise(text, s.maxEmptyLines))
        << testing::PrintToString(text) << " max " << s.maxEmptyLines;
  }
}

TEST(NormaliseText, InPlaceGivesTheSameBytes) {
  ConversionSettings s = PlainSettings();
  s.replacements = {{"a", "b  c"}};
  std::string text = "\r\n  xa HABI-LETE \r\n\r\n\r\ny\xFF";
  const std::string want = NormaliseText(text, s);
  NormaliseTextInPlace(text, s);
  EXPECT_EQ(text, want);
  EXPECT_EQ(want, " xb c HABILETE \nyy\n");
}

TEST(NormaliseText, ReplacementPairsInOrder) {
  ConversionSettings s = PlainSettings();
  s.replacements = {{"", "x"}, {"a", "b  c"}, {"b", "d"}, {Byte(0xA0), "NBSP"}};
  // Pairs see the result of the pairs before them; blanks they add collapse.
  EXPECT_EQ(NormaliseText("a" + Byte(0xA0) + "b", s), "d c d\n");
}

TEST(NormaliseText, PairsOfSingleBytesFromTheTopOfTheTable) {
  ConversionSettings s = PlainSettings();
  // A chain of one-byte pairs: each sees what the ones before it made.
  s.replacements = {{"\x92", "\xB0"}, {"\xB0", "o"}, {"\xAB", "x"}, {"\xAB", "never"}, {"o", "0"}};
  EXPECT_EQ(NormaliseText("\x92\xB0\xAB\xBB", s), "00x\xBB\n");
  // A byte that a pair removed is not found by a later pair; one that a pair
  // brings in is.
  s.replacements = {{"\x92", "'"}, {"\x92x", "never"}, {"a", "\xFF\x92"}, {"\x92", "!"}};
  EXPECT_EQ(NormaliseText("\x92x a", s), "'x y!\n");
  // A pair that makes an LF works after the frame, as every pair does.
  s.replacements = {{"\x92", "\n"}};
  EXPECT_EQ(NormaliseText("\x92 \nabc", s), "abc\n");
  EXPECT_EQ(NormaliseText("abc\x92", s), "abc\n");
}

TEST(NormaliseText, PairThatWouldGrowTooMuchIsSkipped) {
  ConversionSettings s = PlainSettings();
  const std::string big((kMaxNormalisedText / 1000) + 1, 'z');
  s.replacements = {{"q", "r"}, {"a", big}, {"a", "b"}};
  std::vector<std::string> warnings;
  EXPECT_EQ(NormaliseText(std::string(1000, 'a') + "q", s, &warnings), std::string(1000, 'b') + "r\n");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "[!] Replacement pair 2 skipped: the text would grow beyond " +
                             NumberText(static_cast<std::int64_t>(kMaxNormalisedText)) + " bytes");
}

TEST(NormaliseText, RepairsOfTheDetectionWords) {
  ConversionSettings s = PlainSettings();  // HABILETE / ENDURANCE
  struct Case { const char* in; const char* want; };
  const Case cases[] = {
      {"HABI-LETE", "HABILETE"},
      {"H-ABILETE", "HABILETE"},
      {"HABILE-TE", "HABILETE"},               // after the last-but-two letter
      {"HABILET-E", "HABILET-E"},              // not after the last but one
      {"Habi-lete", "Habi-lete"},              // capitals only
      {"ENDU-RANCE", "ENDURANCE"},
      {"HABILETEENDURANCE", "HABILETE ENDURANCE"},
      {"HABILETE : 7 ENDURANCE : 9", "HABILETE: 7 ENDURANCE: 9"},
      {"Habilete : 7", "Habilete : 7"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormaliseText(c.in, s), std::string(c.want) + "\n") << c.in;

  s.skillWord = "";
  EXPECT_EQ(NormaliseText("ENDU-RANCE ENDURANCE : x :", s), "ENDU-RANCE ENDURANCE : x :\n");
  s.skillWord = "SKILL";
  s.staminaWord = "";
  EXPECT_EQ(NormaliseText("SK-ILL SKILL :", s), "SK-ILL SKILL :\n");
}

TEST(NormaliseText, HyphenRepairsMatchPassByPass) {
  // Broken words close together, words that overlap themselves, words with
  // a hyphen, a blank or a colon of their own, words too long for the quick
  // comparison, and now and then a text long enough for the block-wise
  // search of the joined words (AB/BA: so many near misses that it hands
  // over to FindText).
  struct Words { const char* skill; const char* stamina; };
  const Words words[] = {{"SKILL", "STAMINA"}, {"AAA", "AAAAA"}, {"ABA", "ABAB"}, {"A-B", "AB"},
                         {"ENDURANCES", "ABCDEFGHIJKL"}, {"SKILL", "SKILL"}, {"SK:ILL", "STA MINA"},
                         {"AB", "BA"}};
  std::mt19937 random(4242);
  for (const Words& w : words) {
    ConversionSettings s = PlainSettings();
    s.skillWord = w.skill;
    s.staminaWord = w.stamina;
    ConversionSettings noRepairs = s;
    noRepairs.skillWord = "";
    const std::string letters = std::string(w.skill) + w.stamina + "---x :";
    for (int round = 0; round < 1500; ++round) {
      std::string text;
      const int count = static_cast<int>(random() % (round % 10 == 0 ? 600 : 60));
      for (int i = 0; i < count; ++i) {
        if (random() % 4 == 0) {
          std::string word = random() % 2 ? w.skill : w.stamina;
          word.insert(1 + random() % (word.size() - 1), 1, '-');
          text += word;
        } else {
          text += letters[random() % letters.size()];
        }
      }
      const std::string want =
          Framed(reference::RepairDetectionWords(NormaliseText(text, noRepairs), w.skill, w.stamina));
      ASSERT_EQ(NormaliseText(text, s), want) << w.skill << "/" << w.stamina << " " << testing::PrintToString(text);
    }
  }
}

TEST(NormaliseText, FrameSurvivesReplacementsThatAddLineBreaks) {
  ConversionSettings s = PlainSettings();
  s.replacements = {{"<", "\n\n"}};
  EXPECT_EQ(NormaliseText("<A<", s), "A\n");
}

}  // namespace
}  // namespace tw
