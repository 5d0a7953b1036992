#include "conversion/luck_marks.h"

#include <algorithm>

#include "text/text.h"

namespace tw {

std::string InsertLuckMarks(std::string_view text, std::string_view luckPhrase) {
  if (luckPhrase.empty()) return std::string(text);
  const std::string phrase = LowerText(luckPhrase);
  // The next search starts at the phrase's last character, so occurrences
  // that share only that character are both marked; a one-character phrase
  // moves on by one so that each occurrence is marked once.
  const std::size_t step = std::max<std::size_t>(phrase.size() - 1, 1);
  std::string out;
  out.reserve(text.size() + text.size() / 256);
  std::size_t done = 0;
  for (std::size_t hit = FindLowerText(text, phrase); hit != kNotFound;
       hit = FindLowerText(text, phrase, hit + step)) {
    out.append(text.substr(done, hit - done));
    out.push_back('<');
    done = hit;
  }
  out.append(text.substr(done));
  return out;
}

std::string LuckLogLine(std::string_view text) {
  return "Inserted " + NumberText(static_cast<std::int64_t>(CountByte(text, '<'))) + " Test-your-Luck marks";
}

}  // namespace tw
