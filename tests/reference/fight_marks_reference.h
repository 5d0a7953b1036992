// The fight stage in its first, plain form, for tests to compare with.
#pragma once

#include <string>
#include <string_view>

namespace tw::reference {

// Gives the bytes InsertFightMarks is to give.
std::string InsertFightMarks(std::string_view text, std::string_view skillWord, std::string_view staminaWord);

}  // namespace tw::reference
