// Stage 4: "<" before every "Test your Luck" passphrase, found without
// regard to letter case.  Pure functions, safe on any thread for texts that
// no other thread changes meanwhile.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tw {

// An empty phrase inserts nothing; a one-character phrase marks each
// occurrence once.
std::string InsertLuckMarks(std::string_view text, std::string_view luckPhrase);

// InsertLuckMarks done on `text` itself, giving the same bytes.  Where the
// marks are few the text only grows into its spare capacity, with no second
// copy of it.
void InsertLuckMarksInPlace(std::string& text, std::string_view luckPhrase);

// "Inserted N Test-your-Luck marks" (N counts every "<" of the text).
std::string LuckLogLine(std::string_view text);

// The same line with the marks counted already.
std::string LuckLogLine(std::uint64_t luckMarks);

}  // namespace tw
