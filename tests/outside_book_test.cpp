/*
 * Pins the exact wording of the message that lists characters a book file cannot hold. Each table
 * row pairs UTF-32 characters with the whole expected UTF-8 sentence, so a changed quote mark,
 * comma or plural fails a test. Characters that show stand in curly quotes, and the others appear
 * as U+ and their hexadecimal number.
 */
#include "text/outside_book.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(OutsideBookMessage, QuotesWhatShowsAndNumbersWhatDoesNot) {
  const struct {
    std::u32string characters;
    std::string message;
  } cases[] = {
      {U"\u2192", "\u201C\u2192\u201D cannot be used: the book file has no such character."},
      {U"\U0001F600\u2009", "\u201C\U0001F600\u201D and U+2009 cannot be used: the book file has no such characters."},
      // A lone accent, a joiner, a byte-order mark, a private character, a
      // non-character at the end of a plane.
      {U"\u0301\u200D\uFEFF\uE000\U0001FFFF",
       "U+0301, U+200D, U+FEFF, U+E000 and U+1FFFF cannot be used: the book file has no such characters."},
      {U"\u2460\u2461\u2462\u2463\u2464\u2465\u2466",
       "\u201C\u2460\u201D, \u201C\u2461\u201D, \u201C\u2462\u201D, \u201C\u2463\u201D, \u201C\u2464\u201D and 2 more "
       "cannot be used: the book file has no such characters."},
  };
  // Seven characters give five by name and then "2 more", so the list stays short however many are
  // passed in.
  for (const auto& c : cases) EXPECT_EQ(OutsideBookMessage(c.characters), c.message);
}

// Covers the joining words too: two names take a bare "and", three take a comma first. Numbers
// have at least four digits, so U+0301 keeps its zero while U+E0041 needs five.
TEST(OutsideBookMessage, NamesTheCharactersForTheAuthor) {
  struct Case {
    std::u32string characters;
    std::string message;
  };
  const Case cases[] = {
      {U"\u2192", "\u201C\u2192\u201D cannot be used: the book file has no such character."},
      {U"\u2192\u2190", "\u201C\u2192\u201D and \u201C\u2190\u201D cannot be used: the book file has no such characters."},
      {U"\U0001F600", "\u201C\U0001F600\u201D cannot be used: the book file has no such character."},
      // A thin space, a zero-width joiner and a combining accent show as nothing.
      {U"\u2009\u200D\u0301", "U+2009, U+200D and U+0301 cannot be used: the book file has no such characters."},
      {U"\U000E0041", "U+E0041 cannot be used: the book file has no such character."},
      {U"\u0100\u0101\u0102\u0103\u0104\u0105\u0106",
       "\u201C\u0100\u201D, \u201C\u0101\u201D, \u201C\u0102\u201D, \u201C\u0103\u201D, \u201C\u0104\u201D and 2 more "
       "cannot be used: the book file has no such characters."},
  };
  for (const Case& c : cases) EXPECT_EQ(OutsideBookMessage(c.characters), c.message);
}

}  // namespace
}  // namespace tw
