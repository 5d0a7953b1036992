// The book check's map from the lines of the normalised text back to the
// lines of the text it was made from.
#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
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

// The matching of normalised lines to the source lines they came from, in
// order, from a given source line on.  Its only state that the result
// depends on is the next source line to match; the rest only saves work.
class LineMatcher {
 public:
  // `firstLine` of `text` starts at byte `firstOffset`.
  LineMatcher(std::string_view text, std::size_t firstLine, std::size_t firstOffset, std::size_t sourceCount,
              const ConversionSettings& settings, const LineFolding& folding)
      : reader_{text.substr(firstOffset)},
        sourceRead_(firstLine),
        next_(firstLine),
        last_(sourceCount - 1),
        sourceCount_(sourceCount),
        folding_(folding),
        normaliser_(settings) {}

  // The source line that the normalised `line` comes from; the matching
  // goes on after it.
  std::size_t Match(std::string_view line) {
    // Most lines are the next source line as it was written, which the
    // search below would come to first.
    if (next_ < last_ && Source(next_) == line && FoldingKeeps(folding_, line)) return next_++;
    // Lines that normalisation drops give no line that is not empty: however
    // many stand in a row, they are passed over before the look-ahead, which
    // they would fill and so lose the line they stand before.
    if (!line.empty()) {
      while (next_ < last_ && Source(next_) != line && Matches(next_, std::string_view())) ++next_;
    }
    // From the last source line on, a match and a miss both give the last line.
    std::size_t match = std::min(next_, last_);
    if (next_ < last_) {
      while (match < sourceCount_ && match < next_ + kLookAhead && !Matches(match, line)) ++match;
      if (match >= sourceCount_ || match >= next_ + kLookAhead) match = next_;
    }
    next_ = match + 1;
    return match;
  }

  // Whether source line `i` (at or after the next one to match) becomes
  // `line` alone.
  bool Matches(std::size_t i, std::string_view line) {
    const std::string_view written = Source(i);
    if (written == line && FoldingKeeps(folding_, written)) return true;
    const std::size_t slot = i % kLookAhead;
    if (aloneLine_[slot] != i) {
      const auto kept = written.size() <= kRecurringLine ? recurring_.find(written) : recurring_.end();
      if (kept != recurring_.end()) {
        aloneText_[slot] = &kept->second;
      } else {
        const bool keep = written.size() <= kRecurringLine && recurring_.size() < kRecurringKept;
        std::string& made = keep ? recurring_[written] : alone_[slot];
        NormaliseLineAlone(normaliser_, folding_, written, made);
        aloneText_[slot] = &made;
      }
      aloneLine_[slot] = i;
    }
    return *aloneText_[slot] == line;
  }

 private:
  // A bounded look-ahead keeps the matching linear when lines differ.
  static constexpr std::size_t kLookAhead = 64;
  // Short lines recur (blank lines, table rows, enemies): each of them is
  // normalised once, however often it is written.  The first few thousand
  // kept are enough for that, and a book of short lines that never recur
  // does not keep a copy of each.
  static constexpr std::size_t kRecurringLine = 48;
  static constexpr std::size_t kRecurringKept = 4096;

  // Lines are only ever looked at within the look-ahead of the next one to
  // match, so rings of that many slots hold every source line still wanted
  // and its form alone; the source lines are read as the look-ahead reaches them.
  std::string_view Source(std::size_t i) {
    for (; sourceRead_ <= i; ++sourceRead_) sourceRing_[sourceRead_ % kLookAhead] = reader_.Next();
    return sourceRing_[i % kLookAhead];
  }

  SourceLineReader reader_;
  std::size_t sourceRead_;
  std::size_t next_;
  const std::size_t last_, sourceCount_;
  LineFolding folding_;
  Normaliser normaliser_;
  std::vector<std::string_view> sourceRing_ = std::vector<std::string_view>(kLookAhead);
  std::unordered_map<std::string_view, std::string> recurring_;  // views of the source text
  std::vector<std::string> alone_ = std::vector<std::string>(kLookAhead);
  std::vector<const std::string*> aloneText_ = std::vector<const std::string*>(kLookAhead, nullptr);
  std::vector<std::size_t> aloneLine_ = std::vector<std::size_t>(kLookAhead, SIZE_MAX);
};

// The lines of `normalised` from byte `from` to byte `to` (a line start, or
// its size), each appended to `origins` as `matcher` matches it.
void MatchLines(LineMatcher& matcher, std::string_view normalised, std::size_t from, std::size_t to, LineMap& origins) {
  BytePlaces lfs(normalised.substr(from, to - from), '\n');
  for (std::size_t start = from; start < to;) {
    const std::size_t end = from + lfs.Next();
    origins.Append(matcher.Match(normalised.substr(start, end - start)));
    start = end + 1;
  }
}

// Where the text's line `line` starts (its size when it has fewer lines).
std::size_t LineStart(std::string_view text, std::size_t line) {
  BytePlaces lfs(text, '\n');
  std::size_t start = 0;
  for (std::size_t k = 0; k < line && start < text.size(); ++k) start = lfs.Next() + 1;
  return std::min(start, text.size());
}

// A large book is matched in two halves at once.  The second half starts at
// a normalised line near the middle, from the one source line near its share
// of the source that becomes it alone; when the first half's matching then
// gives that same line, the matching of the rest goes on exactly as the
// second half's did, so its lines are taken.  Otherwise the rest is matched
// on from where the first half ended, as it would have been.
constexpr std::size_t kGuessWindow = 256;  // source lines on either side of the share

struct SecondHalf {
  std::size_t normLine = 0, normStart = 0;  // its first normalised line
  std::string_view firstLine;                // that line, without its LF
  std::size_t afterFirst = 0;                // where the line after it starts
  std::size_t sourceLine = 0, sourceStart = 0;
  bool found = false;
};

SecondHalf GuessSecondHalf(std::string_view text, std::string_view normalised, std::size_t sourceCount,
                           const ConversionSettings& settings, const LineFolding& folding) {
  SecondHalf half;
  const std::size_t normCount = CountByte(normalised, '\n');
  if (normCount < 4 || sourceCount < 4 * kGuessWindow) return half;
  half.normLine = normCount / 2;
  half.normStart = LineStart(normalised, half.normLine);
  const std::size_t lf = std::min(normalised.find('\n', half.normStart), normalised.size());
  half.firstLine = normalised.substr(half.normStart, lf - half.normStart);
  half.afterFirst = std::min(lf + 1, normalised.size());
  const std::string_view line = half.firstLine;
  if (line.empty()) return half;
  const std::size_t share = static_cast<std::size_t>(static_cast<double>(half.normLine) * static_cast<double>(sourceCount) /
                                                     static_cast<double>(normCount));
  const std::size_t first = share > kGuessWindow ? share - kGuessWindow : 0;
  const std::size_t end = std::min(sourceCount - 1, share + kGuessWindow);
  const std::size_t firstStart = LineStart(text, first);
  LineMatcher window(text, first, firstStart, sourceCount, settings, folding);
  std::size_t candidates = 0;
  for (std::size_t i = first; i < end; ++i) {
    if (!window.Matches(i, line)) continue;
    if (++candidates > 1) return half;  // not one line alone: no guess
    half.sourceLine = i;
  }
  if (candidates == 0) return half;
  half.sourceStart = LineStart(text, half.sourceLine);
  half.found = true;
  return half;
}

}  // namespace

LineMap NormalisedLineOrigins(std::string_view text, std::string_view normalised, const ConversionSettings& settings,
                              bool foldLines, std::size_t splitFrom) {
  const LineFolding folding{foldLines && (settings.removeAccents || settings.decomposeLigatures),
                            settings.removeAccents, settings.decomposeLigatures};
  const std::size_t sourceCount = CountByte(text, '\n') + 1;  // an empty line after a closing LF too
  LineMatcher matcher(text, 0, 0, sourceCount, settings, folding);
  LineMap origins;
  const SecondHalf half = normalised.size() >= splitFrom ? GuessSecondHalf(text, normalised, sourceCount, settings, folding)
                                                         : SecondHalf{};
  if (!half.found) {
    MatchLines(matcher, normalised, 0, normalised.size(), origins);
    return origins;
  }
  LineMap rest;
  auto matchRest = [&] {
    LineMatcher second(text, half.sourceLine, half.sourceStart, sourceCount, settings, folding);
    MatchLines(second, normalised, half.normStart, normalised.size(), rest);
  };
  std::thread thread;
  try {
    thread = std::thread(matchRest);
  } catch (const std::system_error&) {
    matchRest();
  }
  MatchLines(matcher, normalised, 0, half.normStart, origins);
  if (thread.joinable()) thread.join();
  // The first line of the second half, matched on from where the first half
  // ended: when it gives the line the second half gave it, the matching
  // stands where the second half's stood after it.
  const std::size_t first = matcher.Match(half.firstLine);
  if (rest.size() > 0 && first == rest[0]) {
    origins.Append(rest);
    return origins;
  }
  origins.Append(first);
  MatchLines(matcher, normalised, half.afterFirst, normalised.size(), origins);
  return origins;
}

}  // namespace tw
