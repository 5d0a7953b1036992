// The font of the screens: one 4 x 6 cell for every byte of Windows-1252,
// drawn for this program.  The glyph takes the cell's three left columns
// and five top rows (the sixth for descenders), so the cells of a row of
// text need no spacing of their own.
#pragma once

#include <array>
#include <cstdint>

namespace tw {

inline constexpr int kGlyphWidth = 4;
inline constexpr int kGlyphHeight = 6;

// Six rows, top first; in each, bit 3 is the cell's leftmost pixel.  A
// control character is blank; a byte Windows-1252 leaves unassigned is a
// hollow box.
using Glyph = std::array<std::uint8_t, kGlyphHeight>;
Glyph GlyphOf(unsigned char c);

}  // namespace tw
