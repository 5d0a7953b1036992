/*
 * Packs the window's settings into one plain request for the conversion job, and sets that job's
 * pauses. Preferences give the book and its options, the language pack gives the detection words,
 * and the replacement table is passed on whole.
 */
#include "window_core/book_request.h"

#include "conversion/hint_terms.h"
#include "settings/language_selection.h"

namespace tw {

JobOptions WindowJobOptions() {
  JobOptions options;
  options.startPauseMs = 500;
  options.stepPauseMs = 200;
  return options;
}

ConversionRequest WindowBookRequest(const Preferences& prefs, const LanguagePack& pack, const ReplacementTable& table,
                                    const SettingsLocations& locations) {
  ConversionRequest request;
  request.rawPath = prefs.input;
  request.bookCode = prefs.output;
  request.longTitle = prefs.title;
  request.languageFile = LanguageFileToRead(locations, prefs.language);
  request.skill = pack.skill;
  request.stamina = pack.stamina;
  request.luck = pack.luck;
  request.delimiters = pack.pardel;
  request.luckPhrase = pack.tyl;
  request.replacements = table;
  request.decomposeLigatures = prefs.ligatures != 0;
  request.removeAccents = prefs.accents != 0;
  request.tabsToSpaces = prefs.tabs != 0;
  request.maxEmptyLines = prefs.emptylines;
  // The chosen path must equal the current input, so switching to another file falls back to
  // UTF-8; the empty check keeps two blank paths from counting as a match.
  const bool windows1252 = !prefs.input.empty() && prefs.windows1252Input == prefs.input;
  request.encoding = windows1252 ? RawEncoding::Windows1252 : RawEncoding::Utf8;
  request.hintTerms = WindowHintTerms();
  return request;
}

}  // namespace tw
