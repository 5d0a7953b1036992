// Book files for the play's tests, written by hand: each paragraph's text
// (LF between lines, no number line), the introduction first, an empty text
// for a number the book lacks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tw {

inline std::string Offset3(std::size_t v) {
  return {char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
}

// paragraphs[0] is the introduction; a paragraph given as "" is missing.
inline std::string HandMadeBookFile(const std::vector<std::string>& paragraphs) {
  const std::size_t npar = paragraphs.size() - 1;
  const std::size_t table = 3 * (npar + 3);
  std::string text = paragraphs[0].empty() ? "" : paragraphs[0] + "\n";
  std::vector<std::size_t> entries{table};
  for (std::size_t n = 1; n <= npar; ++n) {
    entries.push_back(table + (paragraphs[n].empty() ? 0 : text.size()));
    if (!paragraphs[n].empty()) text += std::to_string(n) + "\n" + paragraphs[n] + "\n";
  }
  text += "\n";
  entries.push_back(table + text.size());
  entries.push_back(0);
  std::string bytes;
  for (std::size_t e : entries) bytes += Offset3(e);
  return bytes + text;
}

}  // namespace tw
