// Stages 1 and 2: folding of accents and ligatures, then the normalisation
// that gives the later stages LF line ends, single blanks, a bounded number
// of empty lines and repaired SKILL/STAMINA words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "conversion/conversion_settings.h"
#include "conversion/line_map.h"
#include "conversion/progress.h"

namespace tw {

// Stage 1.  Accents (the base letter of each Windows-1252 letter that has a
// canonical decomposition) and ligatures (Æ æ Œ œ); reports progress after
// each byte.
std::string FoldCharacters(std::string_view text, bool removeAccents, bool decomposeLigatures,
                           ProgressReporter* progress = nullptr);

// A growing replacement is limited so that user pairs cannot blow the text up:
// a pair that would make it longer than this is skipped with a warning.
inline constexpr std::size_t kMaxNormalisedText = std::size_t{64} << 20;

// Stage 2.  Reads tabsToSpaces, replacements, maxEmptyLines, skillWord and
// staminaWord.  The result ends with exactly one LF, has no LF at its start,
// and holds no byte 255 (kept for the image marker: it becomes "y").
// Warnings for the build log are appended to `warnings`.
std::string NormaliseText(std::string_view text, const ConversionSettings& settings,
                          std::vector<std::string>* warnings = nullptr);

// NormaliseText done on `text` itself, giving the same bytes; it saves the
// job a copy of the whole book.  With `origins`, it is set to the 0-based
// line of `text` (lines split at LF) that each line of the result came
// from: the line of its first byte, as the steps that drop, join or break
// lines keep it.  A line of the result made by a replacement pair comes
// from the line its occurrence starts on.
void NormaliseTextInPlace(std::string& text, const ConversionSettings& settings,
                          std::vector<std::string>* warnings = nullptr, LineMap* origins = nullptr);

}  // namespace tw
