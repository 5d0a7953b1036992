// The repair of a table header whose blank was lost between the two
// detection words.
#pragma once

#include <string>
#include <string_view>

namespace tw {

// ReplaceAll of `first` + `second` by `first` + " " + `second`.
void SeparateJoinedWords(std::string& text, std::string_view first, std::string_view second);

}  // namespace tw
