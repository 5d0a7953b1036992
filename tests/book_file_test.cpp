/*
 * Checks how a book's text and its table of paragraph positions become a book file: a table of
 * three-byte offsets followed by the text. MakeBook supplies both, with positions counted within
 * the text. BuildBookBytes shifts them by the size of the table and writes the result back into
 * the table it was given, so a test that needs an old position must take it before the call.
 */
#include "conversion/book_file.h"

#include <gtest/gtest.h>

#include "tests/book_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "text/text.h"

namespace tw {
namespace {

// The second argument counts entries, not bytes: entry 2 is bytes 6 to 8. The cast keeps bytes of
// 0x80 and above from counting as negative where char is signed.
std::int64_t DecodeOffset(std::string_view bytes, std::size_t entry) {
  std::int64_t v = 0;
  for (std::size_t i = 0; i < 3; ++i) v = v * 256 + static_cast<unsigned char>(bytes[3 * entry + i]);
  return v;
}

std::string LineWithGoto(int n) { return "Text of " + NumberText(n) + ", au >" + NumberText(n + 1) + "."; }

TEST(EncodeOffset, WritesThreeBytesMostSignificantFirst) {
  // 70000 = 1 * 65536 + 17 * 256 + 112, which is 01 11 70 in hexadecimal.
  EXPECT_EQ(EncodeOffset(70000), std::string("\x01\x11\x70", 3));
  EXPECT_EQ(EncodeOffset(0), std::string(3, '\0'));
  EXPECT_EQ(EncodeOffset(16777215), "\xFF\xFF\xFF");
  // Out of range: clamped, never wrapped round.
  EXPECT_EQ(EncodeOffset(-5), std::string(3, '\0'));
  EXPECT_EQ(EncodeOffset(kMaxBookFileSize), "\xFF\xFF\xFF");
}

TEST(BuildBookBytes, FourHundredParagraphsGiveATableOf403Entries) {
  Book b = MakeBook(400, {}, LineWithGoto);
  const std::int64_t firstLf = b.table.entries[1];
  std::string bytes = BuildBookBytes(b.text, b.table);

  // 403 entries of three bytes are 1209: numbers 0 to 400, the end of the text and a closing zero.
  ASSERT_EQ(bytes.size(), 1209 + b.text.size());
  EXPECT_EQ(bytes.substr(1209), b.text);
  EXPECT_EQ(DecodeOffset(bytes, 0), 1209);
  EXPECT_EQ(DecodeOffset(bytes, 1), 1209 + firstLf);
  EXPECT_EQ(DecodeOffset(bytes, 401), static_cast<std::int64_t>(bytes.size()));
  EXPECT_EQ(DecodeOffset(bytes, 402), 0);
  // The table now holds the offsets it wrote, and each paragraph starts at its number.
  ASSERT_EQ(b.table.entries.size(), 402u);
  for (std::size_t n = 0; n <= 401; ++n) ASSERT_EQ(b.table.entries[n], DecodeOffset(bytes, n)) << n;
  for (int n = 1; n <= 400; ++n) {
    std::string number = NumberText(n) + "\n";
    ASSERT_EQ(bytes.substr(static_cast<std::size_t>(b.table.entries[static_cast<std::size_t>(n)]), number.size()),
              number);
    // The byte before an entry must end the previous line, so the number found there is a whole
    // line and not the tail of a longer number such as 12 for 2.
    ASSERT_EQ(bytes[static_cast<std::size_t>(b.table.entries[static_cast<std::size_t>(n)]) - 1], '\n');
  }
}

// With room for the table, the text becomes the book file where it lies;
// without, the book file takes no more room than it needs.
TEST(BuildBookBytes, InPlaceGivesTheSameBytesAndOffsets) {
  for (const bool room : {true, false}) {
    Book b = MakeBook(30, {7}, LineWithGoto);
    Book copy = b;
    copy.text.shrink_to_fit();
    if (room) copy.text.reserve(2 * copy.text.size());
    // The same address afterwards shows that the text was not moved to a new buffer.
    const char* const lying = copy.text.data();
    const std::string bytes = BuildBookBytes(b.text, b.table);
    BuildBookBytesInPlace(copy.text, copy.table);
    EXPECT_EQ(copy.text, bytes) << room;
    EXPECT_EQ(copy.table.entries, b.table.entries) << room;
    if (room) {
      EXPECT_EQ(copy.text.data(), lying);
    } else {
      EXPECT_LT(copy.text.capacity(), bytes.size() + bytes.size() / 2);
    }
  }
}

TEST(BuildBookBytes, AMissingParagraphPointsAtTheStartOfTheText) {
  Book b = MakeBook(5, {3}, LineWithGoto);
  std::string bytes = BuildBookBytes(b.text, b.table);
  // The fixture leaves a missing paragraph's position at 0, so the shift by the table's 8 entries
  // gives 24, the same as the introduction's entry.
  EXPECT_EQ(DecodeOffset(bytes, 3), 3 * 8);
  EXPECT_EQ(DecodeOffset(bytes, 0), 3 * 8);
}

TEST(BuildBookBytes, ABookWithoutParagraphsHoldsOnlyTheIntroduction) {
  ParagraphTable table;
  table.entries = {0, 6};
  table.found = {true, true};
  std::string bytes = BuildBookBytes("Intro\n", table);
  // Three entries make 9 bytes, so the text runs from 9 to 9 + 6 = 15. The explicit length is
  // needed because the literal contains zero bytes.
  EXPECT_EQ(bytes, std::string("\x00\x00\x09\x00\x00\x0F\x00\x00\x00", 9) + "Intro\n");
}

TEST(BookFileName, IsTheCodeUpperCasedWithLdv) {
  EXPECT_EQ(BookFileName("df01"), "DF01.LDV");
  EXPECT_EQ(BookFileName("\xE9t\xE9"), "\xC9T\xC9.LDV");
}

}  // namespace
}  // namespace tw
