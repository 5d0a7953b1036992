// The normalisation's line map found the first way: each source line is
// normalised on its own and matched in order to the normalised lines.  What
// the map the normalisation keeps as it goes must agree with wherever a line
// normalises the same alone as in its book.  For tests only.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "conversion/conversion_settings.h"

namespace tw::reference {

// The lines of a text split at LF, with no empty line after a closing LF.
std::vector<std::string_view> SplitLines(std::string_view text);

// For each line of `normalised` (NormaliseText of `text`), the 0-based line
// of `text` it came from: the next line of `text` that becomes it alone,
// passing over lines that normalisation drops; a line that matches none is
// taken for the next line of `text`.  Quadratic at worst.  With `foldLines`, each line of `text` is folded first
// as the settings ask.
std::vector<std::size_t> NormalisedLineOrigins(std::string_view text, std::string_view normalised,
                                               const ConversionSettings& settings, bool foldLines = false);

}  // namespace tw::reference
