#include "tests/reference/line_origins_reference.h"

#include <algorithm>
#include <optional>
#include <string>

#include "conversion/normalise.h"
#include "conversion/normaliser.h"

namespace tw::reference {
namespace {

// The lines of a text split at LF, CR LF taken as one line break, with an
// empty line after a closing LF.
std::vector<std::string_view> SourceLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t from = 0;;) {
    const std::size_t lf = std::min(text.find('\n', from), text.size());
    std::string_view line = text.substr(from, lf - from);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (lf == text.size()) return lines;
    from = lf + 1;
  }
}

}  // namespace

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t lf = std::min(text.find('\n', from), text.size());
    lines.push_back(text.substr(from, lf - from));
    from = lf + 1;
  }
  return lines;
}

std::vector<std::size_t> NormalisedLineOrigins(std::string_view text, std::string_view normalised,
                                               const ConversionSettings& settings, bool foldLines) {
  const bool fold = foldLines && (settings.removeAccents || settings.decomposeLigatures);
  const std::vector<std::string_view> source = SourceLines(text);
  Normaliser normaliser(settings);
  // A source line as normalisation leaves it when it stands alone, made once.
  std::vector<std::optional<std::string>> made(source.size());
  auto alone = [&](std::size_t i) -> const std::string& {
    if (!made[i]) {
      std::string line = fold ? FoldCharacters(source[i], settings.removeAccents, settings.decomposeLigatures)
                              : std::string(source[i]);
      normaliser.Run(line, nullptr);
      line.pop_back();  // its closing LF
      made[i] = std::move(line);
    }
    return *made[i];
  };
  // Folding changes only bytes from 128 up.
  auto foldingKeeps = [fold](std::string_view line) {
    return !fold || std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  auto matches = [&](std::size_t i, std::string_view line) {
    return (source[i] == line && foldingKeeps(source[i])) || alone(i) == line;
  };
  const std::size_t last = source.size() - 1;
  std::vector<std::size_t> origins;
  std::size_t next = 0;
  for (std::string_view line : SplitLines(normalised)) {
    // Lines that normalisation drops are passed over before the look-ahead.
    if (!line.empty()) {
      while (next < last && source[next] != line && matches(next, std::string_view())) ++next;
    }
    // From the last source line on, a match and a miss both give the last line.
    std::size_t match = std::min(next, last);
    if (next < last) {
      while (match < source.size() && !matches(match, line)) ++match;
      if (match >= source.size()) match = next;
    }
    origins.push_back(match);
    next = match + 1;
  }
  return origins;
}

}  // namespace tw::reference
