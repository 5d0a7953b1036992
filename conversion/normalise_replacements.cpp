#include "conversion/normalise_replacements.h"

#include <cstdint>
#include <string_view>

#include "conversion/line_origin_recorder.h"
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

// Where the lines of the text go when each occurrence of `find` (as ReplaceAll
// finds them) becomes `replacement`: the bytes of a replacement come from
// the line its occurrence starts on.
LineMap PairLineOrigins(std::string_view text, std::string_view find, std::string_view replacement) {
  LineMap origins;
  LineOriginRecorder lines(&origins);
  std::size_t inputLine = 0;
  // Bytes written as one piece, all from `line` (their LFs all its own when
  // they are a copy of the text).
  auto write = [&lines](std::string_view bytes, std::size_t& line, bool copied) {
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t lf = bytes.find('\n', at);
      if (lf == std::string_view::npos) {
        lines.Wrote(line);
        return;
      }
      lines.WroteLf(line);
      if (copied) ++line;
      at = lf + 1;
    }
  };
  std::size_t done = 0;
  for (std::size_t hit = FindText(text, find); hit != kNotFound; hit = FindText(text, find, done)) {
    write(text.substr(done, hit - done), inputLine, true);
    std::size_t line = inputLine;
    write(replacement, line, false);
    inputLine += CountByte(find, '\n');
    done = hit + find.size();
  }
  write(text.substr(done), inputLine, true);
  return origins;
}

}  // namespace

void ApplyReplacements(std::string& text, const ReplacementTable& pairs, std::vector<std::string>* warnings,
                       LineMap* origins) {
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
    // Only a pair that writes or takes away LFs moves lines.
    const bool movesLines = pair.search.find('\n') != std::string::npos || pair.replacement.find('\n') != std::string::npos;
    if (origins != nullptr && movesLines) {
      *origins = ComposeLineMaps(*origins, PairLineOrigins(text, pair.search, pair.replacement));
    }
    ReplaceAllInPlace(text, pair.search, pair.replacement);
  }
}

}  // namespace tw
