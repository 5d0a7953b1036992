#include "conversion/preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/bitmaps.h"
#include "conversion/book_file.h"
#include "text/text.h"

namespace tw {
namespace {

// The book file of `text`, with the positions of the LFs before the number
// lines of paragraphs 1..npar given by hand (0 where missing).
struct Ldv {
  std::string bytes;
  std::vector<std::int64_t> offsets;
};

Ldv MakeLdv(const std::string& text, std::vector<std::int64_t> positions) {
  ParagraphTable table;
  table.entries = {0};
  table.entries.insert(table.entries.end(), positions.begin(), positions.end());
  table.entries.push_back(static_cast<std::int64_t>(text.size()));
  table.found.assign(table.entries.size(), true);
  Ldv ldv;
  ldv.bytes = BuildBookBytes(text, table);
  ldv.offsets = table.entries;
  return ldv;
}

// The 1-based position of the LF that opens `numberLine` (written "\n12\n").
std::int64_t LfBefore(const std::string& text, const std::string& numberLine) {
  return static_cast<std::int64_t>(text.find(numberLine)) + 1;
}

// The 0-based index of the first digit of a number line of the preview.
std::int64_t DigitOf(const std::string& preview, const std::string& number) {
  return static_cast<std::int64_t>(preview.find("\r\n" + number + "\r\n")) + 2;
}

std::string ImageBlock(char fill) { return static_cast<char>(kImageMarker) + std::string(kScreenDataSize, fill); }

TEST(BuildPreview, ShowsTheTextWithCrLfAndFindsEachParagraph) {
  const std::string text = "Intro\n1\nGo au >2.\n2\nEnd.\n\n";
  Ldv ldv = MakeLdv(text, {6, LfBefore(text, "\n2\n")});
  Preview p = BuildPreview(ldv.bytes, ldv.offsets);
  EXPECT_EQ(p.text, "Intro\r\n1\r\nGo au >2.\r\n2\r\nEnd.\r\n\r\n");
  ASSERT_EQ(p.offsets.size(), 4u);
  EXPECT_EQ(p.offsets[0], 0);
  EXPECT_EQ(p.offsets[1], 7);
  EXPECT_EQ(p.text[7], '1');
  EXPECT_EQ(p.offsets[2], 21);
  EXPECT_EQ(p.text[21], '2');
  EXPECT_EQ(p.offsets[3], static_cast<std::int64_t>(p.text.size()) - 1);
}

TEST(BuildPreview, APictureBecomesAnImageLineBelowTheNumber) {
  // The screen data holds LF bytes: they must not be taken for line ends.
  const std::string text = "Intro\n1\n" + ImageBlock('\n') + "2\nA picture here.\n3\nEnd.\n\n";
  Ldv ldv = MakeLdv(text, {6, 8, LfBefore(text, "\n3\n")});
  Preview p = BuildPreview(ldv.bytes, ldv.offsets);
  EXPECT_EQ(p.text, "Intro\r\n1\r\n2\r\n[IMAGE]\r\nA picture here.\r\n3\r\nEnd.\r\n\r\n");
  EXPECT_EQ(p.offsets[2], 10);
  EXPECT_EQ(p.offsets[3], DigitOf(p.text, "3"));
}

// A preview much longer than the book text (every line empty) and a picture
// near its end, at every place against the eight-byte steps of the copy.
TEST(BuildPreview, ALongRunOfEmptyLinesAndALatePicture) {
  for (std::size_t pad = 0; pad < 9; ++pad) {
    const std::string blank(200000 + pad, '\n');
    const std::string text = "Intro\n1\n" + blank + "2\n" + ImageBlock('x') + "3\nEnd.\n\n";
    Ldv ldv = MakeLdv(text, {6, LfBefore(text, "\n2\n"), LfBefore(text, "\n2\n") + 2});
    Preview p = BuildPreview(ldv.bytes, ldv.offsets);
    const std::string wantTail = "2\r\n3\r\n[IMAGE]\r\nEnd.\r\n\r\n";
    ASSERT_EQ(p.text, "Intro\r\n1\r\n" + ReplaceAll(blank, "\n", "\r\n") + wantTail) << pad;
    EXPECT_EQ(p.offsets[2], static_cast<std::int64_t>(p.text.size() - wantTail.size()));
    EXPECT_EQ(p.offsets[3], p.offsets[2] + 3);
  }
}

TEST(BuildPreview, TwoPicturesForOneParagraphLeaveNoPictureBytes) {
  const std::string text = "Intro\n1\n" + ImageBlock('\xFF') + ImageBlock('\n') + "2\nTwo pictures.\n\n";
  Ldv ldv = MakeLdv(text, {6, 8});
  Preview p = BuildPreview(ldv.bytes, ldv.offsets);
  EXPECT_EQ(p.text, "Intro\r\n1\r\n2\r\n[IMAGE]\r\n[IMAGE]\r\nTwo pictures.\r\n\r\n");
  EXPECT_EQ(p.offsets[2], 10);
}

TEST(BuildPreview, AByte255InTheTextSwallowsWhatFollowsIt) {
  // Without folding, a "y" with diaeresis is the image marker.
  const std::string longTail(600, 'z');
  Ldv ldv = MakeLdv("Intro\n1\nA \xFF" + longTail + "\nEnd.\n\n", {6});
  Preview p = BuildPreview(ldv.bytes, ldv.offsets);
  EXPECT_EQ(p.text, "Intro\r\n1\r\nA " + std::string(600 - 528, 'z') + "\r\n[IMAGE]\r\nEnd.\r\n\r\n");

  // Fewer than 528 bytes after the marker: all of them go, and the mark ends the text.
  ldv = MakeLdv("Intro\n1\nA \xFFshort\n\n", {6});
  p = BuildPreview(ldv.bytes, ldv.offsets);
  EXPECT_EQ(p.text, "Intro\r\n1\r\nA [IMAGE]\r\n");
}

TEST(BuildPreview, AParagraphThatOpensTheTextIsFoundAtZero) {
  const std::string text = "1\nFirst.\n2\nSecond.\n\n";
  ParagraphTable table;
  table.entries = {0, 0, LfBefore(text, "\n2\n"), static_cast<std::int64_t>(text.size())};
  table.found.assign(4, true);
  std::string bytes = BuildBookBytes(text, table);
  Preview p = BuildPreview(bytes, table.entries);
  EXPECT_EQ(p.offsets[1], 0);
  EXPECT_EQ(p.offsets[2], 11);
  EXPECT_EQ(p.text.substr(11, 1), "2");
}

TEST(BuildPreview, MissingAndOutOfOrderParagraphsGetZero) {
  // 3 is missing; 5 stands before 4, so it is not found after 4.
  const std::string text = "Intro\n1\na\n2\nb\n5\nc\n4\nd\n\n";
  Ldv ldv = MakeLdv(text, {6, 10, 0, LfBefore(text, "\n4\n"), 0});
  Preview p = BuildPreview(ldv.bytes, ldv.offsets);
  ASSERT_EQ(p.offsets.size(), 7u);
  EXPECT_EQ(p.offsets[1], 7);
  EXPECT_EQ(p.offsets[2], DigitOf(p.text, "2"));
  EXPECT_EQ(p.offsets[3], 0);
  EXPECT_EQ(p.offsets[4], DigitOf(p.text, "4"));
  EXPECT_EQ(p.offsets[5], 0);
  // A number line with a blank after it is not a paragraph.
  ldv = MakeLdv("Intro\n1 \nx\n\n", {0});
  EXPECT_EQ(BuildPreview(ldv.bytes, ldv.offsets).offsets[1], 0);
}

// The preview takes each paragraph where the table puts it: a line that
// holds the same number earlier (as the screen wrap may leave one) is text,
// and so is one that holds a missing paragraph's number.  An entry that
// points inside a line, or at a line of another number, finds nothing.
TEST(BuildPreview, TakesEachParagraphWhereTheTablePutsIt) {
  const std::string text = "Intro\n1\nAaaaaaaaa bbbbbbbbbb\n2\n2\nB\nxxxxx\n3\n4\nD\n\n";
  Ldv ldv = MakeLdv(text, {6, LfBefore(text, "\n2\nB"), 0, LfBefore(text, "\n4\n")});
  Preview p = BuildPreview(ldv.bytes, ldv.offsets);
  EXPECT_EQ(p.offsets[1], 7);
  EXPECT_EQ(p.offsets[2], static_cast<std::int64_t>(p.text.find("\r\n2\r\nB")) + 2);
  EXPECT_EQ(p.offsets[3], 0);
  EXPECT_EQ(p.offsets[4], DigitOf(p.text, "4"));

  ldv = MakeLdv(text, {7, LfBefore(text, "\n4\n"), 0, 0});
  p = BuildPreview(ldv.bytes, ldv.offsets);
  EXPECT_EQ(p.offsets[1], 0);
  EXPECT_EQ(p.offsets[2], 0);
}

// An entry below one before it is read where it points all the same: here
// the entries of 1 and 2 hold no number of theirs, so 3 is found on the line
// that 1 points at too, before 2's.  The entries of 4 and 5 point before the
// start of the text and inside the line of 3.
TEST(BuildPreview, AnEntryOutOfTheTextsOrderIsReadWhereItPoints) {
  const std::string text = "Intro\n3\nx\n4\n\n";
  const std::int64_t three = LfBefore(text, "\n3\n");
  Ldv ldv = MakeLdv(text, {three, LfBefore(text, "\nx\n"), three, 0, three + 1});
  ldv.offsets[4] = ldv.offsets[0] - 1;
  Preview p = BuildPreview(ldv.bytes, ldv.offsets);
  EXPECT_EQ(p.offsets, (std::vector<std::int64_t>{0, 0, 0, DigitOf(p.text, "3"), 0, 0,
                                                  static_cast<std::int64_t>(p.text.size()) - 1}));
}

TEST(BuildPreview, EmptyAndDamagedInputGiveAnEmptyPreview) {
  Preview p = BuildPreview("", {});
  EXPECT_EQ(p.text, "");
  EXPECT_EQ(p.offsets, (std::vector<std::int64_t>{0, 0}));
  // An offset beyond the file.
  p = BuildPreview("abc", {1000, 2000});
  EXPECT_EQ(p.text, "");
  EXPECT_EQ(p.offsets, (std::vector<std::int64_t>{0, 0}));
}

}  // namespace
}  // namespace tw
