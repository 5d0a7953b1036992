#include "conversion/normalise_replacements.h"

#include <cstdint>
#include <string_view>

#include "conversion/normalise.h"
#include "text/text.h"

namespace tw {
namespace {

// Non-overlapping occurrences, counted as ReplaceAll would replace them.
std::size_t CountOccurrences(std::string_view text, std::string_view find) {
  std::size_t count = 0;
  for (std::size_t hit = FindText(text, find); hit != kNotFound; hit = FindText(text, find, hit + find.size())) {
    ++count;
  }
  return count;
}

// Whether the pair's occurrences would take the text beyond the limit.
bool GrowsTooMuch(std::string_view text, const ReplacementPair& pair) {
  if (pair.replacement.size() <= pair.search.size()) return false;
  const std::size_t growth = pair.replacement.size() - pair.search.size();
  const std::size_t room = text.size() >= kMaxNormalisedText ? 0 : kMaxNormalisedText - text.size();
  return CountOccurrences(text, pair.search) > room / growth;
}

}  // namespace

void ApplyReplacements(std::string& text, const ReplacementTable& pairs, std::vector<std::string>* warnings) {
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const ReplacementPair& pair = pairs[i];
    if (pair.search.empty()) continue;
    // A user pair may multiply the text; refuse it before building it.
    if (GrowsTooMuch(text, pair)) {
      if (warnings) {
        warnings->push_back("[!] Replacement pair " + NumberText(static_cast<std::int64_t>(i + 1)) +
                            " skipped: the text would grow beyond " +
                            NumberText(static_cast<std::int64_t>(kMaxNormalisedText)) + " bytes");
      }
      continue;
    }
    ReplaceAllInPlace(text, pair.search, pair.replacement);
  }
}

}  // namespace tw
