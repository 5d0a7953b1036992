// Lays out and draws DOT text in-process with Graphviz's library (gvc and
// cgraph): SVG or PNG bytes, never by starting a program.  The layout engine
// is the graph's own "layout" attribute (dot when it has none).
//
// Kept apart from the core libraries so that only the programs that draw
// maps link Graphviz.  Graphviz keeps global state, so RenderDot serialises
// its calls behind a lock: any thread may call it, one render runs at a time.
#pragma once

#include <string>
#include <string_view>

namespace tw {

enum class MapFormat { Svg, Png, Dot };

// "svg", "png" or "dot" (any letter case) to a format; false for anything else.
bool MapFormatFromName(std::string_view name, MapFormat& format);

// The format a file name asks for by its extension; Svg when it names none of the three.
MapFormat MapFormatOfPath(std::string_view path);

// The picture of `dot` in `format` (Dot gives the text back unchanged).
// False, with the reason in `*error`, when Graphviz refuses the text or the format.
// False in a build without Graphviz, which renders DOT only.
bool MapRenderingAvailable();

bool RenderDot(const std::string& dot, MapFormat format, std::string& bytes, std::string* error = nullptr);

}  // namespace tw
