/*
 * Checks the request the window makes for a conversion and its offer to read the book in the other
 * encoding. The choice of Windows-1252 is kept as a path in the preferences and applies only while
 * it equals the input path. AcceptReadingOffer writes or clears that path, so the next request
 * follows the accepted offer.
 */
#include <gtest/gtest.h>

#include "window_core/book_request.h"
#include "window_core/reading_offer.h"

namespace tw {
namespace {

// A window's request reads the book as the user chose for that very file,
// with the hints worded for the window.
TEST(WindowCore, TheRequestReadsAsChosenForThatFile) {
  Preferences prefs;
  prefs.input = "/books/old.txt";
  const SettingsLocations locations;
  EXPECT_EQ(WindowBookRequest(prefs, {}, {}, locations).encoding, RawEncoding::Utf8);
  prefs.windows1252Input = "/books/old.txt";
  const ConversionRequest request = WindowBookRequest(prefs, {}, {}, locations);
  EXPECT_EQ(request.encoding, RawEncoding::Windows1252);
  EXPECT_NE(request.hintTerms.language.find("\"Target language\""), std::string::npos);
  prefs.input = "/books/new.txt";  // another book is read as UTF-8
  EXPECT_EQ(WindowBookRequest(prefs, {}, {}, locations).encoding, RawEncoding::Utf8);
}

TEST(WindowCore, AReadingIsOfferedOnlyWhenItSuitsTheFileBetter) {
  Preferences prefs;
  prefs.input = "/books/b.txt";
  // A fresh report favours neither reading, so there is nothing to offer.
  CheckReport check;
  EXPECT_FALSE(ReadingOfferFor(check, prefs.input));

  check.readsAsWindows1252 = true;
  std::optional<ReadingOffer> offer = ReadingOfferFor(check, prefs.input);
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->lines[1], prefs.input);
  EXPECT_EQ(offer->lines.back(), "Read it as Windows-1252 and convert it again?");
  AcceptReadingOffer(*offer, prefs);
  EXPECT_EQ(prefs.windows1252Input, prefs.input);

  // Starts from a new report, or the Windows-1252 flag from above would still be set beside the
  // UTF-8 one.
  check = CheckReport{};
  check.readsAsUtf8 = true;
  offer = ReadingOfferFor(check, prefs.input);
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->lines.back(), "Read it as UTF-8 and convert it again?");
  AcceptReadingOffer(*offer, prefs);
  // Accepting UTF-8 clears the stored path, which brings back the default reading.
  EXPECT_EQ(prefs.windows1252Input, "");
}

}  // namespace
}  // namespace tw
