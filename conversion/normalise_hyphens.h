// The hyphen repairs of the detection words: for each word W (in capitals)
// in turn and each i from 1 to W's length minus 2, ReplaceAll of W's first i
// letters, "-", the rest of W, by W.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/short_pattern.h"

namespace tw {

// A word with a hyphen after its first `split` letters.
struct BrokenForm {
  std::string broken;
  std::string word;
  std::size_t split;
  ShortPattern before;  // the letters before the hyphen
  ShortPattern after;   // the letters after it
};

// The broken forms of two words, in the order of the passes, and what the
// walk over the text's hyphens needs to know of the words.
struct HyphenForms {
  std::vector<BrokenForm> forms;
  bool fromHyphens = false;  // the walk gives what the passes give
  std::string words[2];
  std::array<bool, 256> letters[2]{};
  std::size_t reach = 0;  // the longer word's length
  // For each byte, the forms (bits in the order of `forms`) whose last
  // letter before the hyphen, or first after it, is that byte.
  std::array<std::uint64_t, 256> endsBefore{};
  std::array<std::uint64_t, 256> startsAfter{};
};

HyphenForms MakeHyphenForms(std::string_view first, std::string_view second);

void RepairHyphens(std::string& text, const HyphenForms& forms);

}  // namespace tw
