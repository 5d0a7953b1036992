// Stage 6: lines cut to the handheld's 21 columns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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
// Reports progress after each line.  Given `wrapNumberLines`, adds to it, in
// text order, the offset of the first digit of each line that holds only a
// number because the wrap put a line break before or after it: such a line
// starts no paragraph.  Few books have any, so the list stays short.
std::string FormatForScreen(std::string_view text, ProgressReporter* progress = nullptr,
                            std::vector<std::size_t>* wrapNumberLines = nullptr);

// FormatForScreen where the text lies: wrapping only turns blanks into LFs,
// so the text just gains its last LF, and no copy of it is made.
void FormatForScreenInPlace(std::string& text, ProgressReporter* progress = nullptr,
                            std::vector<std::size_t>* wrapNumberLines = nullptr);

}  // namespace tw
