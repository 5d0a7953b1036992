/*
 * Finds the map format from a name or from a path's extension, in capitals or small letters.
 */
#include "map/render_map.h"

#include "text/text.h"

namespace tw {

bool MapFormatFromName(std::string_view name, MapFormat& format) {
  const std::string lower = LowerText(name);
  if (lower == "svg") format = MapFormat::Svg;
  else if (lower == "png") format = MapFormat::Png;
  else if (lower == "dot" || lower == "gv") format = MapFormat::Dot;
  else return false;
  return true;
}

MapFormat MapFormatOfPath(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.find_last_of("/\\");
  MapFormat format = MapFormat::Svg;
  // In "maps.d/cave" the dot belongs to a folder, so the format stays Svg, as it does after an
  // unknown extension.
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    MapFormatFromName(path.substr(dot + 1), format);
  }
  return format;
}

}  // namespace tw
