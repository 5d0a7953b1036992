// The fight stage in its first, plain form, for tests to compare with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tw::reference {

// Gives the bytes InsertFightMarks is to give; with `origins`, the line of
// `text` that each line of the result came from.
std::string InsertFightMarks(std::string_view text, std::string_view skillWord, std::string_view staminaWord,
                             std::vector<std::size_t>* origins = nullptr);

}  // namespace tw::reference
