/*
 * Turns the check's two reading flags into a yes/no question, and a yes into the preference that
 * the next conversion reads.
 */
#include "window_core/reading_offer.h"

namespace tw {

std::optional<ReadingOffer> ReadingOfferFor(const CheckReport& check, const std::string& inputPath) {
  if (!check.readsAsWindows1252 && !check.readsAsUtf8) return std::nullopt;
  ReadingOffer offer;
  // Windows-1252 wins should both flags be set.
  offer.windows1252 = check.readsAsWindows1252;
  const std::string reading = offer.windows1252 ? "Windows-1252" : "UTF-8";
  offer.lines = {"The raw gamebook", inputPath,
                 offer.windows1252 ? "is not UTF-8 text, but it reads as Windows-1252 text."
                                   : "is UTF-8 text, but it was read as Windows-1252.",
                 "", "Read it as " + reading + " and convert it again?"};
  return offer;
}

void AcceptReadingOffer(const ReadingOffer& offer, Preferences& prefs) {
  // One path is remembered at a time: a yes to Windows-1252 replaces it with prefs.input, and a
  // yes to UTF-8 clears it.
  prefs.windows1252Input = offer.windows1252 ? prefs.input : std::string();
}

}  // namespace tw
