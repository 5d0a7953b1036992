// Stage 6: lines cut to the handheld's 21 columns.
#pragma once

#include <string>
#include <string_view>

#include "conversion/progress.h"

namespace tw {

inline constexpr std::size_t kScreenColumns = 21;

// Breaks a line (without LF) at blanks so that no piece is longer than
// `width`; a word longer than `width` is not broken; a line that starts with
// "^" (a fight) is returned unchanged.
std::string WrapLine(std::string_view line, std::size_t width);

// WrapLine where the line lies: wrapping only turns blanks into LFs, so the
// size stays.
void WrapLineInPlace(char* line, std::size_t size, std::size_t width);

// Every line longer than 21 characters wrapped; the result ends with two LFs.
// Reports progress after each line.
std::string FormatForScreen(std::string_view text, ProgressReporter* progress = nullptr);

// FormatForScreen where the text lies: wrapping only turns blanks into LFs,
// so the text just gains its last LF, and no copy of it is made.
void FormatForScreenInPlace(std::string& text, ProgressReporter* progress = nullptr);

}  // namespace tw
