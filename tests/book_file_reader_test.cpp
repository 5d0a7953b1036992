// The book file read back: the conversion's own output gives back what the
// conversion put in (checked against the book map, which reads the same
// marks from the conversion's stages), and a bad file gives an error.
#include "conversion/book_file_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "conversion/bitmaps.h"
#include "conversion/book_in_memory.h"
#include "conversion/book_map.h"
#include "conversion/book_screens.h"
#include "tests/test_folder.h"
#include "text/codepage.h"
#include "text/files.h"
#include "text/text.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

const std::string kSourceDir = TW_SOURCE_DIR;
const std::string kEnglish = kSourceDir + "/resources/talewright_EN.ini";
const std::string kFrench = kSourceDir + "/resources/talewright_FR.ini";

// Splits a value into the three bytes of a table entry, most significant first: 529 gives 0, 2,
// 17, since 2 * 256 + 17 = 529. The value must lie in 0..16777215, as the first byte is not
// reduced.
std::string Entry(std::int64_t v) {
  return {static_cast<char>(v / 65536), static_cast<char>(v / 256 % 256), static_cast<char>(v % 256)};
}

// A book file from its table's values and its text.
std::string BookBytes(const std::vector<std::int64_t>& entries, const std::string& text) {
  // The entries must already count the table itself, at three bytes each: with five entries the
  // text starts at byte 15. Nothing is checked or corrected here, which lets the tests build bad
  // files with it.
  std::string bytes;
  for (std::int64_t v : entries) bytes += Entry(v);
  return bytes + text;
}

// The 0xFF mark comes before the picture's own bytes, so a block is one byte longer than
// kPictureBytes. The format's example below counts 529 for it.
std::string Block(char fill) { return std::string(1, '\xff') + std::string(kPictureBytes, fill); }

// Every marked number of a paragraph, those that name no paragraph too, in
// the order they stand: what the map lists as its targets.
std::vector<std::int64_t> AllTargets(const BookParagraph& p) {
  // The paragraph keeps links and other numbers in two lists, so the order of the text has to be
  // restored by place: line first, then column within the line. Without the sort, a text with ">9
  // or >4", where 9 does not exist, would give 4, 9 instead of the map's 9, 4.
  std::vector<BookLink> all = p.links;
  all.insert(all.end(), p.otherNumbers.begin(), p.otherNumbers.end());
  std::sort(all.begin(), all.end(), [](const BookLink& a, const BookLink& b) {
    return a.place.line != b.place.line ? a.place.line < b.place.line : a.place.column < b.place.column;
  });
  std::vector<std::int64_t> targets;
  for (const BookLink& link : all) targets.push_back(link.target);
  return targets;
}

// The reader's paragraphs against the map of the same conversion.
void ExpectSameAsMap(const BookFileContents& book, const BookMap& map) {
  // A failed ASSERT leaves only this function; the calling test goes on with its own checks.
  ASSERT_EQ(book.npar, map.npar);
  // One slot for each number from 0 to npar, so a paragraph's number is its index. Slot 0 is the
  // introduction, which the map comparison leaves out.
  std::vector<bool> mapped(static_cast<std::size_t>(book.npar + 1), false);
  for (const MapParagraph& m : map.paragraphs) {
    SCOPED_TRACE("paragraph " + NumberText(m.number));
    // Guards the two lookups by number that follow.
    ASSERT_LE(m.number, book.npar);
    mapped[static_cast<std::size_t>(m.number)] = true;
    const BookParagraph& p = book.paragraphs[static_cast<std::size_t>(m.number)];
    EXPECT_TRUE(p.exists);
    EXPECT_EQ(AllTargets(p), m.targets);
    ASSERT_EQ(p.fights.size(), m.fights.size());
    for (std::size_t i = 0; i < p.fights.size(); ++i) {
      EXPECT_EQ(p.fights[i].name, m.fights[i].enemy);
      EXPECT_EQ(p.fights[i].skill, m.fights[i].skill);
      EXPECT_EQ(p.fights[i].stamina, m.fights[i].stamina);
      // A fight's line is an index into the paragraph's own lines, which do not include the number
      // line, and it must lead to the line that begins with the '^' mark.
      EXPECT_EQ(p.lines[p.fights[i].line][0], '^');
    }
    EXPECT_EQ(p.HasLuck(), m.luck);
    // The map says only whether there is a picture, so the number of pictures and their bits are
    // not compared here.
    EXPECT_EQ(!p.pictures.empty(), m.picture);
  }
  // The other direction: a number the map does not have must be marked as not existing. Without
  // this loop, a paragraph made up by the reader would go unnoticed.
  for (std::int64_t n = 1; n <= book.npar; ++n) {
    EXPECT_EQ(book.paragraphs[static_cast<std::size_t>(n)].exists, mapped[static_cast<std::size_t>(n)]) << n;
  }
}

// The name is both the folder under tests/golden and the last part of the test's name. When
// accents is true the conversion removes them; the keep_accents book is the one that sets it to
// false.
struct GoldenBook {
  const char* name;
  const char* code;
  bool english;
  bool accents = true;
};

// Works on a copy of the raw text in the test's own folder, with the entry named after the book
// code beside it if the golden book has one. The folder must end with a separator, because file
// names are appended to it directly.
ConversionRequest GoldenRequest(const GoldenBook& g, const std::string& folder) {
  ConversionRequest request;
  const std::string from = kSourceDir + "/tests/golden/" + g.name + "/";
  fs::copy_file(from + "raw.txt", folder + "raw.txt");
  if (fs::exists(from + g.code)) fs::copy(from + g.code, folder + g.code);
  request.rawPath = folder + "raw.txt";
  request.bookCode = g.code;
  request.languageFile = g.english ? kEnglish : kFrench;
  // One flag drives all three text options, so a golden book has them all on or all off.
  request.removeAccents = request.decomposeLigatures = request.tabsToSpaces = g.accents;
  return request;
}

class GoldenReadBack : public ::testing::TestWithParam<GoldenBook> {};

TEST_P(GoldenReadBack, GivesBackWhatTheConversionPutIn) {
  TestFolder folder;
  const ConversionRequest request = GoldenRequest(GetParam(), folder.path);
  const BookInMemory converted = ConvertInMemory(request);
  ASSERT_FALSE(converted.Refused());
  EXPECT_FALSE(fs::exists(folder.path + UpperText(GetParam().code) + ".LDV"));  // nothing written

  // The reader gets nothing but the bytes; whatever it reports must come out of the file itself.
  const BookFileRead read = ReadBookFile(converted.conversion.ldvBytes);
  ASSERT_TRUE(read.ok()) << read.error;
  // The map needs the settings, not the finished book, so the same request is prepared a second
  // time. Both sides then describe the same raw text.
  const PreparedConversion prepared = PrepareConversion(request);
  const BookMap map = BuildBookMap(prepared.settings);
  ExpectSameAsMap(read.book, map);
  for (const MapParagraph& m : map.paragraphs) {
    // rawLines is indexed by paragraph number and must name the same raw line as the map.
    EXPECT_EQ(converted.rawLines[static_cast<std::size_t>(m.number)], static_cast<std::size_t>(m.rawLine)) << m.number;
  }
  // The lines are the book text's: the table and the lines give the file back.
  std::string text;
  // Puts the text together again in the file's order: a paragraph's pictures, its number line,
  // then its lines. The introduction, number 0, has no number line.
  for (const BookParagraph& p : read.book.paragraphs) {
    if (!p.exists) continue;
    // The reader strips the 0xFF mark from a picture, so it is put back here; the substr takes
    // just that one byte of a block.
    for (const BookPicture& picture : p.pictures) text += Block(0).substr(0, 1) + std::string(picture.begin(), picture.end());
    if (p.number > 0) text += NumberText(p.number) + "\n";
    for (const std::string& line : p.lines) text += line + "\n";
  }
  const std::string& ldv = converted.conversion.ldvBytes;
  // The text begins after npar + 3 entries: numbers 0 to npar, the end of the text and a closing
  // zero. For npar = 4 that is 7 entries, 21 bytes. The added line feed is the book's end line,
  // which the reader leaves out; with npar below 0 none is expected.
  EXPECT_EQ(text + (read.book.npar >= 0 ? "\n" : ""), ldv.substr(static_cast<std::size_t>(3 * (read.book.npar + 3))));
}

// GoogleTest accepts only letters, digits and underscores in these names and refuses duplicates,
// so a new golden folder must be named accordingly.
INSTANTIATE_TEST_SUITE_P(Books, GoldenReadBack,
                         ::testing::Values(GoldenBook{"french", "DF01", false}, GoldenBook{"english", "en01", true},
                                           GoldenBook{"keep_accents", "KA01", false, false},
                                           GoldenBook{"empty", "EM01", false},
                                           GoldenBook{"no_paragraphs", "NP01", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BookFileReader, TheSampleGivesBackItsPicturesBitForBit) {
  ConversionRequest request;
  request.rawPath = kSourceDir + "/samples/sample_book.txt";
  request.bookCode = "TW01";
  request.languageFile = kEnglish;
  const BookInMemory converted = ConvertInMemory(request);
  ASSERT_FALSE(converted.Refused());
  const BookFileRead read = ReadBookFile(converted.conversion.ldvBytes);
  ASSERT_TRUE(read.ok()) << read.error;
  ExpectSameAsMap(read.book, BuildBookMap(PrepareConversion(request).settings));

  // The bitmap's file name is the number of the paragraph that shows it.
  for (int n : {1, 12}) {
    std::vector<std::string> log;
    const std::string bits = DecodeBookBitmap(ReadFile(kSourceDir + "/samples/TW01/" + NumberText(n) + ".bmp"), log);
    // The pixel loop below indexes into these bits, so a wrong size must stop the test here.
    ASSERT_EQ(bits.size(), kPictureBytes);
    const BookParagraph& p = read.book.paragraphs[static_cast<std::size_t>(n)];
    ASSERT_EQ(p.pictures.size(), 1u) << n;
    EXPECT_EQ(std::string(p.pictures[0].begin(), p.pictures[0].end()), bits);
    const Screen screen = ScreensOf(read.book, n).front();
    EXPECT_EQ(screen.kind, ScreenKind::Picture);
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        // A row takes 11 bytes and the leftmost pixel is the highest bit; a set bit is dark. Pixel
        // x = 10, y = 2 is in byte 2 * 11 + 1 = 23, shifted right by 7 - 2 = 5.
        const bool dark = (static_cast<unsigned char>(bits[static_cast<std::size_t>(y * 11 + x / 8)]) >> (7 - x % 8)) & 1;
        ASSERT_EQ(screen.Pixel(x, y), dark) << n << " at " << x << "," << y;
      }
    }
  }
}

// The example of the format's page: paragraphs 1, 2 and 4, 3 missing after
// one picture.
TEST(BookFileReader, ReadsTheFormatsExample) {
  const std::string text = "Night falls.\n1\nGo to >2.\n" + Block('\x0f') + "2\nA door. Go to >4 or >4, >3, >9.\n4\n^OGRE s09/S-3\nThe end. <Test\n\n";
  // Gives the file offset of the first match: seven entries make 21 bytes of table. "1\n" is at 13
  // in the text, so its entry is 34. A change to the text must not bring in an earlier match.
  const auto at = [&text](std::string_view what) { return 21 + static_cast<std::int64_t>(text.find(what)); };
  // Paragraph 2's entry is the mark of its picture, not its number line. The entry of missing
  // paragraph 3 is the text's start plus one block, 21 + 529 = 550.
  const std::int64_t block = at("\xff");
  const std::string bytes =
      BookBytes({21, at("1\n"), block, 21 + 529, at("4\n"), 21 + static_cast<std::int64_t>(text.size()), 0}, text);
  const BookFileRead read = ReadBookFile(bytes);
  ASSERT_TRUE(read.ok()) << read.error;
  const BookFileContents& book = read.book;
  EXPECT_EQ(book.npar, 4);
  EXPECT_EQ(book.missing, std::vector<std::int64_t>{3});
  EXPECT_EQ(book.paragraphs[0].lines, std::vector<std::string>{"Night falls."});
  EXPECT_EQ(book.paragraphs[1].DistinctTargets(), std::vector<std::int64_t>{2});
  const BookParagraph& two = book.paragraphs[2];
  ASSERT_EQ(two.pictures.size(), 1u);
  // The first byte is already picture data, not the 0xFF mark.
  EXPECT_EQ(two.pictures[0][0], 0x0f);
  EXPECT_EQ(two.links.size(), 2u);  // a repeat is kept
  EXPECT_EQ(two.DistinctTargets(), std::vector<std::int64_t>{4});
  // 3 is missing and 9 lies above npar, so neither is a link, yet both are kept as other numbers
  // and appear here in text order.
  EXPECT_EQ(AllTargets(two), (std::vector<std::int64_t>{4, 4, 3, 9}));
  // Lines and columns count from 0, and the column is that of the '>' itself: "A door. Go to >4 or
  // " is 20 characters long.
  EXPECT_EQ(two.links[1].place.column, 20u);
  EXPECT_FALSE(book.paragraphs[3].exists);
  const BookParagraph& four = book.paragraphs[4];
  EXPECT_EQ(four.lines, (std::vector<std::string>{"^OGRE s09/S-3", "The end. <Test"}));  // the book's end line left out
  ASSERT_EQ(four.fights.size(), 1u);
  EXPECT_EQ(four.fights[0].name, "OGRE");
  EXPECT_EQ(four.fights[0].skill, 9);
  EXPECT_EQ(four.fights[0].stamina, -3);
  ASSERT_EQ(four.luckMarks.size(), 1u);
  EXPECT_EQ(four.luckMarks[0].line, 1u);
  EXPECT_EQ(four.luckMarks[0].column, 9u);
}

TEST(BookFileReader, AnEmptyIntroductionAndAMissingFirstNumber) {
  // Paragraph 1 missing, 2 at the very start of the text: both entries hold the text's start.
  const std::string text = "2\nEnd.\n\n";
  // Entries 1 and 2 are equal, so they cannot tell which paragraph is missing; the number line at
  // byte 15, which reads 2, can.
  const BookFileRead read = ReadBookFile(BookBytes({15, 15, 15, 15 + 8, 0}, text));
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.book.missing, std::vector<std::int64_t>{1});
  EXPECT_TRUE(read.book.paragraphs[0].lines.empty());
  EXPECT_EQ(read.book.paragraphs[2].lines, std::vector<std::string>{"End."});
}

TEST(BookFileReader, ABadFileGivesAClearError) {
  const std::string text = "Intro\n1\nA.\n2\nB.\n\n";  // 1 at 15 + 6, 2 at 15 + 11
  const std::int64_t end = 15 + static_cast<std::int64_t>(text.size());
  const std::string good = BookBytes({15, 21, 26, end, 0}, text);
  // The unchanged file must read well first, otherwise the cases made from it could fail for
  // another reason than their own.
  ASSERT_TRUE(ReadBookFile(good).ok());
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  // Each case breaks one rule and keeps the earlier ones. A table size of 17 lies inside its
  // 23-byte file but is not a multiple of 3, while 300 is a multiple but lies beyond the end. In
  // the last case the table's end, 126, agrees with the file, and only the picture block is too
  // short, with 100 bytes of 529.
  const Case cases[] = {
      {"empty", "", "empty"},
      {"two bytes", std::string(2, '\0'), "too short"},
      {"table size not a multiple of 3", BookBytes({17}, std::string(20, 'x')), "no size of a table"},
      {"table past the end", BookBytes({300}, "x"), "past the end"},
      {"truncated", good.substr(0, good.size() - 3), "ends at byte"},
      {"entry past the end", BookBytes({15, 21, 900, end, 0}, text), "past the end"},
      {"entry backwards", BookBytes({15, 21, 17, end, 0}, text), "goes back"},
      {"entry at another number", BookBytes({15, 26, 26, end, 0}, text), "no number line 1"},
      {"picture cut short", BookBytes({15, 21, 26, 26 + 100, 0}, "Intro\n1\nA.\n" + Block('x').substr(0, 100)),
       "cut short"},
  };
  for (const Case& c : cases) {
    const BookFileRead read = ReadBookFile(c.bytes);
    EXPECT_FALSE(read.ok()) << c.what;
    // rfind from position 0 can match only at the start, so this checks the prefix of the message.
    EXPECT_EQ(read.error.rfind("not a book file: ", 0), 0u) << c.what << ": " << read.error;
    EXPECT_NE(read.error.find(c.says), std::string::npos) << c.what << ": " << read.error;
    // A failed read must not hand back a half-filled book.
    EXPECT_TRUE(read.book.paragraphs.empty()) << c.what;
  }
}

TEST(BookFileReader, AnOverlongNumberIsNoLink) {
  // The first number has 20 digits, more than a 64-bit integer can hold. It must neither wrap
  // round to some paragraph nor make the read fail; it ends up among the other numbers.
  const std::string text = "1\nTo >99999999999999999999 or >1.\n\n";
  const BookFileRead read = ReadBookFile(BookBytes({12, 12, 12 + static_cast<std::int64_t>(text.size()), 0}, text));
  ASSERT_TRUE(read.ok()) << read.error;
  const BookParagraph& p = read.book.paragraphs[1];
  EXPECT_EQ(p.DistinctTargets(), std::vector<std::int64_t>{1});
  ASSERT_EQ(p.otherNumbers.size(), 1u);
}

}  // namespace
}  // namespace tw
