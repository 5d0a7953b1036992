/*
 * Tests how monochrome bitmaps become screen data and how a folder of them is inserted into a
 * book's text. MakeBmp writes a file from a BmpFields, and ScreenData computes from the same
 * fields what decoding must give, so a test changes one field and compares the two. The folder
 * tests go further: InsertOneByOne applies the expected pictures to a copy of the book in the
 * simplest way, and IntegrateBitmaps must reach the same text, the same paragraph entries and an
 * exact log. Both sides must take the files in name order, because a later picture for a paragraph
 * goes in front of an earlier one.
 */
#include "conversion/bitmaps.h"

#include <gtest/gtest.h>

#include "tests/book_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "conversion/book_file.h"
#include "conversion/preview.h"
#include "tests/test_folder.h"
#include "text/files.h"
#include "text/text.h"

namespace tw {
namespace {

// ---- A small 84 x 48 1-bpp BMP writer ----

struct BmpFields {
  char signature[2] = {'B', 'M'};
  // DecodeBookBitmap's palette lookup depends on this field too, so an enormous value puts the
  // palette out of reach.
  std::uint32_t infoHeaderSize = 40;
  std::uint32_t width = 84;
  std::uint32_t height = 48;
  std::uint16_t bitsPerPixel = 1;
  std::uint32_t compression = 0;
  // 48 rows of 12 bytes: 84 pixels need 11 bytes, and BMP pads each row to a multiple of four.
  std::uint32_t dataSize = 576;
  bool lightFirst = false;  // palette colour 0 white and colour 1 black
  unsigned seed = 0;        // varies the pixels from file to file
  std::size_t keepBytes = std::string::npos;  // cut the file short
};

// Writes the low byte first, as BMP stores its numbers: 48 in four bytes becomes 30 00 00 00.
// `bytes` must already reach to at + width, as nothing is appended.
void Put(std::string& bytes, std::size_t at, std::uint32_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The stored byte i of stored row r (row 0 is the bottom of the picture).
unsigned char StoredByte(const BmpFields& bmp, std::size_t r, std::size_t i) {
  // The factors are odd, so no two rows and no two bytes of a row are alike, and swapped rows or
  // shifted bytes show up. Row 1, byte 2 with seed 0 is 7 + 26 = 33. Seeds 256 apart give the same
  // picture.
  return static_cast<unsigned char>((bmp.seed * 31 + r * 7 + i * 13) & 0xFF);
}

std::string MakeBmp(const BmpFields& bmp) {
  // File header, info header and two palette colours of four bytes: the pixels start at 62 and the
  // whole file has 62 + 576 = 638 bytes.
  constexpr std::size_t kPixelsAt = 14 + 40 + 8;
  std::string bytes(kPixelsAt + 48 * 12, '\0');
  bytes[0] = bmp.signature[0];
  bytes[1] = bmp.signature[1];
  Put(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
  // The offset of the pixels; tests overwrite this field to move them elsewhere.
  Put(bytes, 10, kPixelsAt, 4);
  Put(bytes, 14, bmp.infoHeaderSize, 4);
  Put(bytes, 18, bmp.width, 4);
  Put(bytes, 22, bmp.height, 4);
  Put(bytes, 26, 1, 2);
  Put(bytes, 28, bmp.bitsPerPixel, 2);
  Put(bytes, 30, bmp.compression, 4);
  Put(bytes, 34, bmp.dataSize, 4);
  Put(bytes, 46, 2, 4);
  const std::uint32_t black = 0x00000000, white = 0x00FFFFFF;
  Put(bytes, 54, bmp.lightFirst ? white : black, 4);
  Put(bytes, 58, bmp.lightFirst ? black : white, 4);
  for (std::size_t r = 0; r < 48; ++r) {
    for (std::size_t i = 0; i < 12; ++i) bytes[kPixelsAt + r * 12 + i] = static_cast<char>(StoredByte(bmp, r, i));
  }
  // The cut comes last, so the header still describes the complete file; npos keeps all of it.
  return bytes.substr(0, bmp.keepBytes);
}

// The screen data the file should give: top row first, 11 bytes a row, a set
// bit a dark pixel.
std::string ScreenData(const BmpFields& bmp, bool inverted) {
  std::string data;
  for (std::size_t top = 0; top < 48; ++top) {
    for (std::size_t i = 0; i < 11; ++i) {
      // Stored rows run from the bottom up, so top row 0 is stored row 47. The twelfth byte of a
      // row is padding and is left out, which makes 48 x 11 = 528 bytes.
      unsigned char b = StoredByte(bmp, 47 - top, i);
      // With black as colour 0 a stored 0 is a dark pixel, so the bits must be flipped; with white
      // first they already fit.
      data.push_back(static_cast<char>(inverted ? ~b : b));
    }
  }
  return data;
}

// ---- Decoding one file ----

TEST(DecodeBookBitmap, GivesTheTopRowFirstWithDarkPixelsSet) {
  struct Case {
    const char* name;
    BmpFields bmp;
    bool inverted;
  };
  BmpFields light;
  light.lightFirst = true;
  BmpFields zeroSize;
  zeroSize.dataSize = 0;  // allowed for uncompressed files
  BmpFields roundsDown;
  roundsDown.dataSize = 599;  // 599 / 48 - 1 = 11.48
  BmpFields noPalette;
  // White comes first here, yet the case expects flipped bits: a palette that cannot be read
  // counts as black first. With the default order the case could not tell the difference.
  noPalette.lightFirst = true;
  noPalette.infoHeaderSize = 0xFFFFFF00;  // the palette would lie far beyond the file
  const std::vector<Case> cases = {
      {"black first", BmpFields{}, true},
      {"white first", light, false},
      {"size field 0", zeroSize, true},
      {"size rounds to 11 bytes a row", roundsDown, true},
      {"no palette to read", noPalette, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    std::string data = DecodeBookBitmap(MakeBmp(c.bmp), log);
    EXPECT_EQ(data, ScreenData(c.bmp, c.inverted)) << c.name;
    EXPECT_TRUE(log.empty()) << c.name;
  }
}

TEST(DecodeBookBitmap, RefusesWithOneLogLine) {
  struct Case {
    const char* name;
    BmpFields bmp;
    const char* line;
  };
  // Starts from a valid bitmap and changes one field, so the expected message can have no other
  // cause.
  auto with = [](auto change) {
    BmpFields s;
    change(s);
    return s;
  };
  // The sizes in the messages are row length times rows. The huge field gives 4294967295 / 48 - 1
  // = 89478484.3, so 89478484 x 48 = 4294967232. A field of 10 gives about -0.8, which is reported
  // as 0 bytes. In the cut file only complete rows count: 5 x 11 = 55. A height of -48 reads as
  // the unsigned 4294967248.
  const std::vector<Case> cases = {
      {"not BM", with([](BmpFields& s) { s.signature[0] = 'X'; }), "[!] Not a Windows Bitmap -> ignored"},
      {"shorter than the header", with([](BmpFields& s) { s.keepBytes = 53; }), "[!] Not a Windows Bitmap -> ignored"},
      {"24 bits", with([](BmpFields& s) { s.bitsPerPixel = 24; }), "[!] Not a monochrome (1 bpp) bitmap -> ignored"},
      {"compressed", with([](BmpFields& s) { s.compression = 1; }), "[!] Not an uncompressed bitmap -> ignored"},
      {"96 x 48", with([](BmpFields& s) { s.width = 96; }), "[!] Bitmap is 96x48 Vs 84x48 expected -> ignored"},
      {"top-down", with([](BmpFields& s) { s.height = static_cast<std::uint32_t>(-48); }),
       "[!] Bitmap is 84x4294967248 Vs 84x48 expected -> ignored"},
      // 600 / 48 - 1 = 11.5 goes to the even 12; 552 / 48 - 1 = 10.5 to 10.
      {"rows of 13", with([](BmpFields& s) { s.dataSize = 600; }),
       "[!] Incorrect bitmap data size: 576 bytes Vs 528 expected -> ignored"},
      {"rows of 11", with([](BmpFields& s) { s.dataSize = 552; }),
       "[!] Incorrect bitmap data size: 480 bytes Vs 528 expected -> ignored"},
      {"negative row length", with([](BmpFields& s) { s.dataSize = 10; }),
       "[!] Incorrect bitmap data size: 0 bytes Vs 528 expected -> ignored"},
      {"huge size field", with([](BmpFields& s) { s.dataSize = 0xFFFFFFFF; }),
       "[!] Incorrect bitmap data size: 4294967232 bytes Vs 528 expected -> ignored"},
      // Five complete rows and a part of the sixth.
      {"pixel data cut short", with([](BmpFields& s) { s.keepBytes = 62 + 5 * 12 + 7; }),
       "[!] Incorrect bitmap data size: 55 bytes Vs 528 expected -> ignored"},
      {"no pixel data", with([](BmpFields& s) { s.keepBytes = 62; }),
       "[!] Incorrect bitmap data size: 0 bytes Vs 528 expected -> ignored"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    EXPECT_EQ(DecodeBookBitmap(MakeBmp(c.bmp), log), "") << c.name;
    // Comparing the whole log also proves that a refusal stops at the first problem and adds no
    // second line.
    EXPECT_EQ(log, std::vector<std::string>{c.line}) << c.name;
  }
  std::vector<std::string> log;
  EXPECT_EQ(DecodeBookBitmap("", log), "");
  EXPECT_EQ(log, std::vector<std::string>{"[!] Not a Windows Bitmap -> ignored"});
}

TEST(DecodeBookBitmap, APixelOffsetBeyondTheFileReadsNothing) {
  std::string bytes = MakeBmp(BmpFields{});
  // So close to the 32-bit limit that offset arithmetic in 32 bits would wrap: adding two rows of
  // 12 gives 8, a place inside the file.
  Put(bytes, 10, 0xFFFFFFF0, 4);
  std::vector<std::string> log;
  EXPECT_EQ(DecodeBookBitmap(bytes, log), "");
  EXPECT_EQ(log, std::vector<std::string>{"[!] Incorrect bitmap data size: 0 bytes Vs 528 expected -> ignored"});
}

TEST(ReadBookBitmap, ReadsTheFileOrRefusesAMissingOne) {
  TestFolder folder;
  BmpFields bmp;
  bmp.seed = 9;
  ASSERT_TRUE(WriteFileAtomically(folder.path + "12.bmp", MakeBmp(bmp)));
  std::vector<std::string> log;
  EXPECT_EQ(ReadBookBitmap(folder.path + "12.bmp", log), ScreenData(bmp, true));
  EXPECT_TRUE(log.empty());
  // A missing file is refused with the same line as one that is no bitmap. The log was still
  // empty, so this line comes from this call alone.
  EXPECT_EQ(ReadBookBitmap(folder.path + "13.bmp", log), "");
  EXPECT_EQ(log, std::vector<std::string>{"[!] Not a Windows Bitmap -> ignored"});

  // The last row has its 11 picture bytes and lacks just the padding byte, yet it does not count:
  // 47 x 11 = 517.
  bmp.keepBytes = 62 + 47 * 12 + 11;  // one byte short of the last row
  ASSERT_TRUE(WriteFileAtomically(folder.path + "14.bmp", MakeBmp(bmp)));
  log.clear();
  EXPECT_EQ(ReadBookBitmap(folder.path + "14.bmp", log), "");
  EXPECT_EQ(log, std::vector<std::string>{"[!] Incorrect bitmap data size: 517 bytes Vs 528 expected -> ignored"});
}

// A file whose pixels lie behind the part read first, or across its end, is
// read as a whole the same.
TEST(ReadBookBitmap, PixelsFarIntoTheFileAreReadToo) {
  TestFolder folder;
  BmpFields bmp;
  bmp.seed = 4;
  const std::string usual = MakeBmp(bmp);
  for (std::uint32_t pixelsAt : {1000u, 5000u}) {
    std::string bytes = usual.substr(0, 62) + std::string(pixelsAt - 62, '\0') + usual.substr(62);
    // The copied header still says 62; without the new offset the zeros of the gap would be read
    // as pixels.
    Put(bytes, 10, pixelsAt, 4);
    const std::string name = NumberText(pixelsAt) + ".bmp";
    ASSERT_TRUE(WriteFileAtomically(folder.path + name, bytes));
    std::vector<std::string> log;
    EXPECT_EQ(ReadBookBitmap(folder.path + name, log), ScreenData(bmp, true)) << pixelsAt;
    EXPECT_TRUE(log.empty());
  }
}

// ---- Embedding the pictures of a folder ----


// Insertion one picture at a time, each moving the entries behind it.
void InsertOneByOne(Book& b, const std::vector<std::pair<int, std::string>>& pictures) {
  // The plain model that IntegrateBitmaps is measured against. Each picture is inserted at the
  // entry as the earlier insertions left it, so the order of the list matters.
  for (const auto& [p, data] : pictures) {
    b.text.insert(static_cast<std::size_t>(b.table.entries[static_cast<std::size_t>(p)]),
                  static_cast<char>(kImageMarker) + data);
    // Starts behind p: entry p stays and now points at the marker, so the picture belongs to its
    // paragraph, and a second picture for p lands in front of the first. Each later entry moves by
    // the marker and its data, 1 + 528 = 529.
    for (std::size_t k = static_cast<std::size_t>(p) + 1; k < b.table.entries.size(); ++k) {
      b.table.entries[k] += static_cast<std::int64_t>(kImageBlockSize);
    }
  }
}

// googletest makes a new fixture object for each test, so each one starts with a folder and a log
// of its own.
class IntegrateBitmapsTest : public ::testing::Test {
 protected:
  BmpFields Picture(unsigned seed) {
    BmpFields bmp;
    bmp.seed = seed;
    return bmp;
  }
  void Write(const std::string& name, const std::string& bytes) {
    // A failed ASSERT_TRUE leaves this helper only; the test that called it runs on with the
    // failure recorded.
    ASSERT_TRUE(WriteFileAtomically(folder.path + name, bytes));
  }
  TestFolder folder;
  std::vector<std::string> log;
};

TEST_F(IntegrateBitmapsTest, InsertsValidPicturesInNameOrderAndMovesTheEntries) {
  // Twenty paragraphs with number 7 missing.
  Book book = MakeBook(20, {7});
  Write("12.bmp", MakeBmp(Picture(1)));
  Write("5.BMP", MakeBmp(Picture(2)));
  Write("003.bmp", MakeBmp(Picture(3)));
  Write("3.bmp", MakeBmp(Picture(4)));
  Write("0.bmp", MakeBmp(Picture(5)));
  Write("21.bmp", MakeBmp(Picture(5)));  // NPAR + 1
  Write("7.bmp", MakeBmp(Picture(5)));   // a missing paragraph
  Write("photo.bmp", MakeBmp(Picture(5)));
  BmpFields deep = Picture(5);
  deep.bitsPerPixel = 24;
  Write("9.bmp", MakeBmp(deep));
  Write("notes.txt", "not a picture");

  Book expected = book;
  // The order is that of the names as text, not as numbers: "003", "12", "3", "5". "003" and "3"
  // both mean paragraph 3.
  InsertOneByOne(expected, {{3, ScreenData(Picture(3), true)},
                            {12, ScreenData(Picture(1), true)},
                            {3, ScreenData(Picture(4), true)},
                            {5, ScreenData(Picture(2), true)}});
  // Copied before the call, which changes the table in place.
  const std::vector<std::int64_t> before = book.table.entries;

  EXPECT_EQ(IntegrateBitmaps(book.text, book.table, folder.path, log), 4);
  const std::string invalid = "[!] Doesn't correspond to a valid paragraph number -> ignored";
  // Each .bmp file gives two lines, its name and its outcome, and the total closes the log.
  // notes.txt leaves no trace.
  const std::vector<std::string> wantLog = {
      "Found bitmap \"0.bmp\"",  invalid,
      "Found bitmap \"003.bmp\"", "Ok. 528 bytes added at beginning of paragraph #3",
      "Found bitmap \"12.bmp\"",  "Ok. 528 bytes added at beginning of paragraph #12",
      "Found bitmap \"21.bmp\"",  invalid,
      "Found bitmap \"3.bmp\"",   "Ok. 528 bytes added at beginning of paragraph #3",
      "Found bitmap \"5.BMP\"",   "Ok. 528 bytes added at beginning of paragraph #5",
      "Found bitmap \"7.bmp\"",   invalid,
      "Found bitmap \"9.bmp\"",   "[!] Not a monochrome (1 bpp) bitmap -> ignored",
      "Found bitmap \"photo.bmp\"", invalid,
      "4 bitmap(s) inserted in the .LDV"};
  EXPECT_EQ(log, wantLog);
  EXPECT_EQ(book.text, expected.text);
  EXPECT_EQ(book.table.entries, expected.table.entries);
  // Entries up to 3 stay; the missing 7 moves with its neighbours.
  EXPECT_EQ(book.table.entries[3], before[3]);
  // The entry of the missing paragraph was 0. The two pictures for 3 and the one for 5 move it to
  // 3 x 529 = 1587; the one for 12 comes behind it.
  EXPECT_EQ(book.table.entries[7], 3 * 529);
  // All four pictures lie in front of paragraph 13. The entry after the last paragraph, checked
  // next, marks the end of the text and has to move as well.
  EXPECT_EQ(book.table.entries[13], before[13] + 4 * 529);
  EXPECT_EQ(book.table.entries[21], static_cast<std::int64_t>(book.text.size()));

  // In the book file each picture's paragraph starts at its marker.
  std::string ldv = BuildBookBytes(book.text, book.table);
  // Plain char may be signed, so without the cast a marker above 0x7F would not compare equal.
  EXPECT_EQ(static_cast<unsigned char>(ldv[static_cast<std::size_t>(book.table.entries[12])]), kImageMarker);
  EXPECT_EQ(ldv.substr(static_cast<std::size_t>(book.table.entries[12]) + 1, kScreenDataSize),
            ScreenData(Picture(1), true));
  EXPECT_EQ(ldv.substr(static_cast<std::size_t>(book.table.entries[13]), 3), "13\n");
  // The later file for paragraph 3 stands first.
  EXPECT_EQ(ldv.substr(static_cast<std::size_t>(book.table.entries[3]) + 1, kScreenDataSize),
            ScreenData(Picture(4), true));

  Preview preview = BuildPreview(ldv, book.table.entries);
  // The preview shows each picture as one "[IMAGE]" line below the paragraph number, although in
  // the book bytes the picture stands before the number.
  EXPECT_NE(preview.text.find("\r\n3\r\n[IMAGE]\r\n[IMAGE]\r\nText 3.\r\n"), std::string::npos);
  EXPECT_NE(preview.text.find("\r\n12\r\n[IMAGE]\r\nText 12.\r\n"), std::string::npos);
  EXPECT_EQ(preview.text.find('\xFF'), std::string::npos);
}

TEST_F(IntegrateBitmapsTest, AParagraphThatOpensTheTextGetsItsPictureFirst) {
  Book book;
  book.text = "1\nFirst.\n2\nSecond.\n\n";
  // Entries 0 and 1 share offset 0, "1\nFirst.\n" takes 9 bytes, and the last entry is the text's
  // length, 20.
  book.table.entries = {0, 0, 9, static_cast<std::int64_t>(book.text.size())};
  book.table.found = {true, true, true, true};
  Write("1.bmp", MakeBmp(Picture(1)));
  EXPECT_EQ(IntegrateBitmaps(book.text, book.table, folder.path, log), 1);
  EXPECT_EQ(book.text, static_cast<char>(kImageMarker) + ScreenData(Picture(1), true) + "1\nFirst.\n2\nSecond.\n\n");
  // Entries move by paragraph number, not by offset: entry 1 keeps 0 although the picture went in
  // exactly there, while 9 becomes 538 and 20 becomes 549.
  EXPECT_EQ(book.table.entries, (std::vector<std::int64_t>{0, 0, 9 + 529, 20 + 529}));
}

TEST_F(IntegrateBitmapsTest, AMissingOrEmptyFolderInsertsNothing) {
  Book book = MakeBook(3, {});
  const Book original = book;
  // A folder that does not exist counts as one without pictures: the closing total is still
  // logged, and no error appears.
  EXPECT_EQ(IntegrateBitmaps(book.text, book.table, folder.path + "none/", log), 0);
  EXPECT_EQ(log, std::vector<std::string>{"0 bitmap(s) inserted in the .LDV"});
  EXPECT_EQ(book.text, original.text);
  EXPECT_EQ(book.table.entries, original.table.entries);

  // The log grows from call to call, so it is emptied before the second exact comparison.
  log.clear();
  Write("readme.txt", "no pictures");
  EXPECT_EQ(IntegrateBitmaps(book.text, book.table, folder.path, log), 0);
  EXPECT_EQ(log, std::vector<std::string>{"0 bitmap(s) inserted in the .LDV"});
}

// Even number 1 is out of range when the book has no paragraph; text and table have no place for
// it.
TEST_F(IntegrateBitmapsTest, ABookWithoutParagraphsTakesNoPicture) {
  Book book = MakeBook(0, {});
  Write("1.bmp", MakeBmp(Picture(1)));
  EXPECT_EQ(IntegrateBitmaps(book.text, book.table, folder.path, log), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"Found bitmap \"1.bmp\"",
                                           "[!] Doesn't correspond to a valid paragraph number -> ignored",
                                           "0 bitmap(s) inserted in the .LDV"}));
}

// Enough pictures to be read side by side: the log and the text are as if
// the files were read and inserted one after the other in name order.
TEST_F(IntegrateBitmapsTest, ManyPicturesKeepTheOrderOfTheirNames) {
  constexpr int kParagraphs = 260;
  Book book = MakeBook(kParagraphs, {});
  std::vector<std::string> names;
  // The odd numbers from 1 to 259 make 130 files; with the second one for 77, 131 pictures are
  // inserted.
  for (int p = 1; p <= kParagraphs; p += 2) names.push_back(NumberText(p) + ".bmp");
  names.push_back("77.bmp.bmp");  // a second picture for paragraph 77
  BmpFields broken = Picture(0);
  broken.signature[0] = 'X';
  Write("8.bmp", MakeBmp(broken));
  for (const std::string& name : names) Write(name, MakeBmp(Picture(static_cast<unsigned>(BitmapParagraph(name)))));
  // Added only after the loop above, which would otherwise overwrite the broken file with a valid
  // picture.
  names.push_back("8.bmp");
  // Text order again: "1.bmp" comes before "101.bmp", and "77.bmp" before "77.bmp.bmp".
  std::sort(names.begin(), names.end());

  Book expected = book;
  std::vector<std::pair<int, std::string>> inserted;
  std::vector<std::string> wantLog;
  for (const std::string& name : names) {
    wantLog.push_back("Found bitmap \"" + name + "\"");
    const int p = static_cast<int>(BitmapParagraph(name));
    if (name == "8.bmp") {
      wantLog.emplace_back("[!] Not a Windows Bitmap -> ignored");
      continue;
    }
    // The seed is the paragraph number, as it was when the files were written, so pictures swapped
    // between nearby paragraphs would fail the comparison of the texts.
    inserted.emplace_back(p, ScreenData(Picture(static_cast<unsigned>(p)), true));
    wantLog.push_back("Ok. 528 bytes added at beginning of paragraph #" + NumberText(p));
  }
  wantLog.push_back(NumberText(static_cast<std::int64_t>(inserted.size())) + " bitmap(s) inserted in the .LDV");
  InsertOneByOne(expected, inserted);

  EXPECT_EQ(IntegrateBitmaps(book.text, book.table, folder.path, log), static_cast<std::int64_t>(inserted.size()));
  EXPECT_EQ(log, wantLog);
  EXPECT_EQ(book.text, expected.text);
  EXPECT_EQ(book.table.entries, expected.table.entries);
}

}  // namespace
}  // namespace tw
