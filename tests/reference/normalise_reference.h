// The folding and normalisation written plainly, one whole-text step after
// another in the order the rules give them: what the fast code in
// conversion/ must match byte for byte.  For tests only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "conversion/conversion_settings.h"
#include "conversion/progress.h"

namespace tw::reference {

// FoldCharacters, byte by byte, reporting progress after each byte.
std::string FoldCharacters(std::string_view text, bool removeAccents, bool decomposeLigatures,
                           ProgressReporter* progress = nullptr);

// NormaliseText, step by step, each step on a new copy of the text.
std::string NormaliseText(std::string_view text, const ConversionSettings& settings,
                          std::vector<std::string>* warnings = nullptr);

// The repairs of the detection words alone (the last step before the frame).
std::string RepairDetectionWords(std::string text, std::string_view skillWord, std::string_view staminaWord);

}  // namespace tw::reference
