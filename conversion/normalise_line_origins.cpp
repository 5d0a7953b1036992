// The book check's map from the lines of the normalised text back to the
// lines of the text it was made from.
#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "conversion/normalise.h"
#include "conversion/normaliser.h"
#include "text/byte_bits.h"
#include "text/text.h"

namespace tw {

namespace {

// How the source lines are read: folded first (stage 1) when the source is
// the raw text itself rather than the folded one.
struct LineFolding {
  bool fold = false;
  bool removeAccents = false, decomposeLigatures = false;
};

// Folding changes only bytes from 128 up.
bool FoldingKeeps(const LineFolding& folding, std::string_view line) {
  return !folding.fold ||
         std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A line as normalisation leaves it when it stands alone.
void NormaliseLineAlone(Normaliser& normaliser, const LineFolding& folding, std::string_view line, std::string& out) {
  if (FoldingKeeps(folding, line)) {
    out.assign(line);
  } else {
    out = FoldCharacters(line, folding.removeAccents, folding.decomposeLigatures);
  }
  normaliser.Run(out, nullptr);
  out.pop_back();  // its closing LF
}

// The lines of a source text one after another, CR LF taken as one line
// break; a closing LF is followed by one empty line more.  A book of very
// short lines has about as many LFs as bytes: they are found 64 at a time.
struct SourceLineReader {
  std::string_view text;
  BytePlaces lfs{text, '\n'};
  std::size_t from = 0;  // where the next line starts

  std::string_view Next() {
    const std::size_t end = lfs.Next();
    std::string_view line = text.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    from = end + 1;
    return line;
  }
};

}  // namespace

LineMap NormalisedLineOrigins(std::string_view text, std::string_view normalised, const ConversionSettings& settings,
                              bool foldLines) {
  const LineFolding folding{foldLines && (settings.removeAccents || settings.decomposeLigatures),
                            settings.removeAccents, settings.decomposeLigatures};
  // A bounded look-ahead keeps the matching linear when lines differ.
  constexpr std::size_t kLookAhead = 64;
  // Lines are only ever looked at within the look-ahead of the next one to
  // match, so rings of that many slots hold every source line still wanted
  // and its form alone; the source lines are read as the look-ahead reaches them.
  const std::size_t sourceCount = CountByte(text, '\n') + 1;  // an empty line after a closing LF too
  std::vector<std::string_view> sourceRing(kLookAhead);
  SourceLineReader reader{text};
  std::size_t sourceRead = 0;
  auto source = [&](std::size_t i) {
    for (; sourceRead <= i; ++sourceRead) sourceRing[sourceRead % kLookAhead] = reader.Next();
    return sourceRing[i % kLookAhead];
  };
  // Each source line as normalisation leaves it when it stands alone, made
  // only for lines that normalisation changes or drops.
  Normaliser normaliser(settings);
  // Short lines recur (blank lines, table rows, enemies): each of them is
  // normalised once, however often it is written.  The first few thousand
  // kept are enough for that, and a book of short lines that never recur
  // does not keep a copy of each.
  constexpr std::size_t kRecurringLine = 48;
  constexpr std::size_t kRecurringKept = 4096;
  std::unordered_map<std::string_view, std::string> recurring;  // views of `text`
  std::vector<std::string> alone(kLookAhead);
  std::vector<const std::string*> aloneText(kLookAhead, nullptr);
  std::vector<std::size_t> aloneLine(kLookAhead, SIZE_MAX);
  auto matches = [&](std::size_t i, std::string_view line) {
    const std::string_view written = source(i);
    if (written == line && FoldingKeeps(folding, written)) return true;
    const std::size_t slot = i % kLookAhead;
    if (aloneLine[slot] != i) {
      const auto kept = written.size() <= kRecurringLine ? recurring.find(written) : recurring.end();
      if (kept != recurring.end()) {
        aloneText[slot] = &kept->second;
      } else {
        const bool keep = written.size() <= kRecurringLine && recurring.size() < kRecurringKept;
        std::string& made = keep ? recurring[written] : alone[slot];
        NormaliseLineAlone(normaliser, folding, written, made);
        aloneText[slot] = &made;
      }
      aloneLine[slot] = i;
    }
    return *aloneText[slot] == line;
  };
  LineMap origins;
  std::size_t next = 0;
  const std::size_t last = sourceCount - 1;
  BytePlaces lfs(normalised, '\n');
  for (std::size_t start = 0; start < normalised.size();) {
    const std::size_t end = lfs.Next();
    std::string_view line = normalised.substr(start, end - start);
    // Most lines are the next source line as it was written, which the
    // search below would come to first.
    if (next < last && source(next) == line && FoldingKeeps(folding, line)) {
      origins.Append(next++);
      start = end + 1;
      continue;
    }
    // Lines that normalisation drops give no line that is not empty: however
    // many stand in a row, they are passed over before the look-ahead, which
    // they would fill and so lose the line they stand before.
    if (!line.empty()) {
      while (next < last && source(next) != line && matches(next, std::string_view())) ++next;
    }
    // From the last source line on, a match and a miss both give the last line.
    std::size_t match = std::min(next, last);
    if (next < last) {
      while (match < sourceCount && match < next + kLookAhead && !matches(match, line)) ++match;
      if (match >= sourceCount || match >= next + kLookAhead) match = next;
    }
    origins.Append(match);
    next = match + 1;
    start = end + 1;
  }
  return origins;
}

}  // namespace tw
