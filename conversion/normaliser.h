// The steps of stage 2 in their order, with what depends only on the
// settings worked out once: the book check normalises many lines one at a
// time.  NormaliseText and the book check's line map run through it.
#pragma once

#include <string>
#include <vector>

#include "conversion/conversion_settings.h"
#include "conversion/line_map.h"
#include "conversion/normalise_detection_words.h"

namespace tw {

class Normaliser {
 public:
  explicit Normaliser(const ConversionSettings& settings);

  // NormaliseTextInPlace.
  void Run(std::string& text, std::vector<std::string>* warnings, LineMap* origins = nullptr);

 private:
  const ConversionSettings& settings_;
  const DetectionWords words_;
};

}  // namespace tw
