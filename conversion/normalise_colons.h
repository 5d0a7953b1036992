// The repair of a blank left before the colon after a detection word.
#pragma once

#include <string>
#include <string_view>

namespace tw {

// ReplaceAll of `first` + " :" by `first` + ":", then the same for `second`.
void CloseUpColons(std::string& text, std::string_view first, std::string_view second);

}  // namespace tw
