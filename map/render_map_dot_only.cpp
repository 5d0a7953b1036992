// The map renderer of a build without Graphviz's library (the Windows build:
// Debian has none for MinGW).  The DOT text, which the program writes
// itself, is all it gives; SVG and PNG are refused with the reason.
#include "map/render_map.h"

namespace tw {

bool MapRenderingAvailable() { return false; }

bool RenderDot(const std::string& dot, MapFormat format, std::string& bytes, std::string* error) {
  if (format == MapFormat::Dot) {
    bytes = dot;
    return true;
  }
  if (error != nullptr) {
    *error = "this build of Talewright draws no SVG or PNG (it was built without Graphviz); use --format dot";
  }
  return false;
}

}  // namespace tw
