// The line map of a step that writes its output as it reads its input: each
// output line comes from the input line of its first byte (an empty line's
// first byte is its LF).  A line after the closing LF counts only once a
// byte is written on it, as LineIndex counts lines.  Header-only.
#pragma once

#include <cstddef>

#include "conversion/line_map.h"

namespace tw {

class LineOriginRecorder {
 public:
  // Records into `origins`, or nothing when it is null.
  explicit LineOriginRecorder(LineMap* origins) : origins_(origins) {}

  // Bytes of input line `inputLine` were written, the last of them not an LF.
  void Wrote(std::size_t inputLine) {
    if (!lineStarts_) return;
    lineStarts_ = false;
    if (origins_ != nullptr) origins_->Append(inputLine);
  }

  // An LF of input line `inputLine` was written: it ends the output line.
  void WroteLf(std::size_t inputLine) {
    Wrote(inputLine);
    lineStarts_ = true;
  }

 private:
  LineMap* origins_;
  bool lineStarts_ = true;
};

}  // namespace tw
