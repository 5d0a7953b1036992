// Stage 2 as the list of its steps; each step lives in a file of its own.
#include "conversion/normalise.h"

#include "conversion/normalise_first_pass.h"
#include "conversion/normalise_replacements.h"
#include "conversion/normalise_run_filters.h"
#include "conversion/normaliser.h"
#include "text/line_index.h"
#include "text/text.h"

namespace tw {
namespace {

// No LF at the start, exactly one at the end.  With `origins`, a map of the
// text's lines before, the lines are followed in it.
void FrameWithOneLf(std::string& text, LineMap* origins) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == '\n') --end;
  std::size_t begin = 0;
  while (begin < end && text[begin] == '\n') ++begin;
  // LFs dropped at the start, empty lines at the end, or a first line made.
  const bool movesLines = begin > 0 || end + 1 < text.size() || text.empty();
  text.resize(end);
  text.erase(0, begin);
  text.push_back('\n');
  if (origins == nullptr || !movesLines) return;
  LineMap framed;
  framed.AppendRun(begin, CountByte(text, '\n'));
  *origins = ComposeLineMaps(*origins, framed);
}

}  // namespace

Normaliser::Normaliser(const ConversionSettings& settings)
    : settings_(settings), words_(MakeDetectionWords(settings.skillWord, settings.staminaWord)) {}

// The steps not named here keep every line where it was: CR LF becomes LF,
// and the repairs and the byte 255 rule change bytes within lines.
void Normaliser::Run(std::string& text, std::vector<std::string>* warnings, LineMap* origins) {
  if (origins != nullptr) {
    *origins = LineMap();
    origins->AppendRun(0, CountLines(text));
  }
  // Tabs become blanks before the frame or after it alike: neither is an LF.
  PlainLineBreaks(text, settings_.tabsToSpaces);
  FrameWithOneLf(text, origins);
  ApplyReplacements(text, settings_.replacements, warnings, origins);
  LineMap tidied;
  TidyRuns(text, settings_.maxEmptyLines, origins != nullptr ? &tidied : nullptr);
  if (origins != nullptr) *origins = ComposeLineMaps(*origins, tidied);
  RepairDetectionWords(text, words_);
  // Replacement pairs may have added LFs at either end; the later stages
  // rely on the frame.
  FrameWithOneLf(text, origins);
  // Byte 255 opens an image block in the book file.
  ReplaceAllInPlace(text, "\xFF", "y");
}

void NormaliseTextInPlace(std::string& text, const ConversionSettings& settings, std::vector<std::string>* warnings,
                          LineMap* origins) {
  Normaliser(settings).Run(text, warnings, origins);
}

std::string NormaliseText(std::string_view text, const ConversionSettings& settings,
                          std::vector<std::string>* warnings) {
  std::string out;
  out.reserve(text.size() + 1);  // room for the closing LF
  out.assign(text);
  NormaliseTextInPlace(out, settings, warnings);
  return out;
}

}  // namespace tw
