// The screens: the font's cells, text laid out 8 rows of 21 characters, and
// a screen of the sample against its reviewed pixels.
//
// TW_UPDATE_GOLDEN=1 rewrites the reviewed screen from the current output.
#include "conversion/book_screens.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "conversion/book_in_memory.h"
#include "conversion/screen_font.h"
#include "text/files.h"

namespace tw {
namespace {

const std::string kSourceDir = TW_SOURCE_DIR;

bool IsBlank(const Glyph& glyph) {
  for (std::uint8_t row : glyph) {
    if (row != 0) return false;
  }
  return true;
}

TEST(ScreenFont, EveryCharacterHasAGlyphOfItsOwnInItsCell) {
  const Glyph box = GlyphOf(0x81);  // unassigned in Windows-1252
  std::set<Glyph> ascii;
  for (int c = 0; c < 256; ++c) {
    const Glyph glyph = GlyphOf(static_cast<unsigned char>(c));
    for (std::uint8_t row : glyph) EXPECT_EQ(row & 0xF1, 0) << c << ": the glyph keeps to its three left columns";
    const bool blank = c < 33 || c == 127 || c == 0xA0;
    EXPECT_EQ(IsBlank(glyph), blank) << c;
    const bool unassigned = c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
    if (!blank && !unassigned) {
      EXPECT_NE(glyph, box) << c << " is drawn";
    }
    if (c > 32 && c < 127) {
      EXPECT_TRUE(ascii.insert(glyph).second) << static_cast<char>(c) << " looks like another";
    }
  }
  // The marks the reader acts on are told apart from the text.
  EXPECT_NE(GlyphOf('>'), GlyphOf('<'));

  // An accented letter is its base letter with the accent above.
  EXPECT_NE(GlyphOf(0xE9), GlyphOf('e'));
  EXPECT_EQ(GlyphOf(0xE9)[3], GlyphOf('e')[3]);
  EXPECT_EQ(GlyphOf(0xC9)[3], GlyphOf('E')[2]);
}

// The glyph of `c` at the cell of `column`, `row`.
bool GlyphAt(const Screen& screen, int column, int row, unsigned char c) {
  const Glyph glyph = GlyphOf(c);
  for (int y = 0; y < kGlyphHeight; ++y) {
    for (int x = 0; x < kGlyphWidth; ++x) {
      const bool dark = glyph[static_cast<std::size_t>(y)] & (0x8 >> x);
      if (screen.Pixel(column * kGlyphWidth + x, row * kGlyphHeight + y) != dark) return false;
    }
  }
  return true;
}

BookFileContents OneParagraph(std::vector<std::string> lines) {
  BookFileContents book;
  book.npar = 1;
  book.paragraphs.resize(2);
  book.paragraphs[1].number = 1;
  book.paragraphs[1].exists = true;
  book.paragraphs[1].lines = std::move(lines);
  return book;
}

TEST(BookScreens, TextTakesEightRowsOfTwentyOneCharacters) {
  std::vector<std::string> lines(9, "x");
  lines[0] = "A" + std::string(19, ' ') + "Z";
  lines[1] = "^TROLL OF THE BRIDGE s09/S12";  // 28 characters: goes on in the next row
  const std::vector<Screen> screens = ScreensOf(OneParagraph(lines), 1);
  ASSERT_EQ(screens.size(), 2u);  // 10 rows
  EXPECT_TRUE(GlyphAt(screens[0], 0, 0, 'A'));
  EXPECT_TRUE(GlyphAt(screens[0], 20, 0, 'Z'));
  EXPECT_TRUE(GlyphAt(screens[0], 0, 1, '^'));
  EXPECT_TRUE(GlyphAt(screens[0], 0, 2, 's'));  // the fight line's 22nd character
  EXPECT_TRUE(GlyphAt(screens[0], 0, 3, 'x'));
  EXPECT_TRUE(GlyphAt(screens[1], 0, 0, 'x'));
  EXPECT_TRUE(GlyphAt(screens[1], 0, 1, 'x'));
  EXPECT_TRUE(GlyphAt(screens[1], 0, 2, ' '));
  EXPECT_EQ(screens[0].kind, ScreenKind::Text);

  EXPECT_EQ(ScreensOf(OneParagraph({}), 1), std::vector<Screen>{Screen{}});  // one empty screen
  EXPECT_TRUE(ScreensOf(OneParagraph({}), 2).empty());
  EXPECT_TRUE(ScreensOf(OneParagraph({}), -1).empty());
}

TEST(BookScreens, APictureIsDrawnBitForBit) {
  BookPicture picture{};
  picture[0] = 0x80;               // the top left pixel
  picture[10] = 0xF7;              // the row's last 4 pixels dark, the 4 bits left over ignored
  picture[47 * 11 + 5] = 0x01;     // the bottom row's 48th pixel
  const Screen screen = PictureScreen(picture);
  EXPECT_EQ(screen.kind, ScreenKind::Picture);
  int dark = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) dark += screen.Pixel(x, y);
  }
  EXPECT_EQ(dark, 6);
  EXPECT_TRUE(screen.Pixel(0, 0));
  for (int x = 80; x < 84; ++x) EXPECT_TRUE(screen.Pixel(x, 0));
  EXPECT_TRUE(screen.Pixel(47, 47));
  EXPECT_FALSE(screen.Pixel(84, 0));  // outside
}

std::string PixelText(const Screen& screen) {
  std::string text;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) text += screen.Pixel(x, y) ? '#' : '.';
    text += '\n';
  }
  return text;
}

TEST(BookScreens, TheSamplesScreenIsTheReviewedOne) {
  ConversionRequest request;
  request.rawPath = kSourceDir + "/samples/sample_book.txt";
  request.bookCode = "TW01";
  request.languageFile = kSourceDir + "/resources/talewright_EN.ini";
  const BookInMemory converted = ConvertInMemory(request);
  const BookFileRead read = ReadBookFile(converted.conversion.ldvBytes);
  ASSERT_TRUE(read.ok()) << read.error;
  const std::vector<Screen> screens = ScreensOf(read.book, 2);
  ASSERT_GE(screens.size(), 2u);
  const std::string actual = PixelText(screens[1]);  // the fight lines
  const std::string path = kSourceDir + "/tests/screens/sample-P002-2.txt";
  if (std::getenv("TW_UPDATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(WriteFileAtomically(path, actual));
    return;
  }
  std::string expected;
  ASSERT_TRUE(ReadWholeFile(path, expected)) << path;
  EXPECT_EQ(actual, expected) << "differs from " << path << " (TW_UPDATE_GOLDEN=1 rewrites it)";
}

}  // namespace
}  // namespace tw
