// Stage 2 as the list of its steps; each step lives in a file of its own.
#include "conversion/normalise.h"

#include "conversion/normalise_first_pass.h"
#include "conversion/normalise_replacements.h"
#include "conversion/normalise_run_filters.h"
#include "conversion/normaliser.h"
#include "text/text.h"

namespace tw {
namespace {

// No LF at the start, exactly one at the end.
void FrameWithOneLf(std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == '\n') --end;
  std::size_t begin = 0;
  while (begin < end && text[begin] == '\n') ++begin;
  text.resize(end);
  text.erase(0, begin);
  text.push_back('\n');
}

}  // namespace

Normaliser::Normaliser(const ConversionSettings& settings)
    : settings_(settings), words_(MakeDetectionWords(settings.skillWord, settings.staminaWord)) {}

void Normaliser::Run(std::string& text, std::vector<std::string>* warnings) {
  // Tabs become blanks before the frame or after it alike: neither is an LF.
  PlainLineBreaks(text, settings_.tabsToSpaces);
  FrameWithOneLf(text);
  ApplyReplacements(text, settings_.replacements, warnings);
  TidyRuns(text, settings_.maxEmptyLines);
  RepairDetectionWords(text, words_);
  // Replacement pairs may have added LFs at either end; the later stages
  // rely on the frame.
  FrameWithOneLf(text);
  // Byte 255 opens an image block in the book file.
  ReplaceAllInPlace(text, "\xFF", "y");
}

void NormaliseTextInPlace(std::string& text, const ConversionSettings& settings,
                          std::vector<std::string>* warnings) {
  Normaliser(settings).Run(text, warnings);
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
