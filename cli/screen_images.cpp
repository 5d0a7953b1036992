/*
 * Paints screens into grey images in memory, either one enlarged screen or a sheet of labelled
 * rows. Both builders size and fill the pixel buffer first, then paint over it, so later painting
 * covers earlier. Screens and labels alike are drawn as scaled squares through Fill, which does
 * the clipping.
 */
#include "cli/screen_images.h"

#include <algorithm>
#include <string>

#include "conversion/screen_font.h"
#include "text/text.h"

namespace tw::cli {
namespace {

constexpr std::uint8_t kDark = 0, kLight = 255, kGround = 168, kFrame = 96;
constexpr int kLabelColumns = 4;  // "P999"

// The rectangle is cut to the image on all four sides, so callers may pass one that lies partly or
// wholly outside.
void Fill(GreyImage& image, int x0, int y0, int w, int h, std::uint8_t grey) {
  for (int y = std::max(0, y0); y < std::min(image.height, y0 + h); ++y) {
    for (int x = std::max(0, x0); x < std::min(image.width, x0 + w); ++x) {
      image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)] = grey;
    }
  }
}

void DrawScreen(GreyImage& image, const Screen& screen, int x0, int y0, int scale) {
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      Fill(image, x0 + x * scale, y0 + y * scale, scale, scale, screen.Pixel(x, y) ? kDark : kLight);
    }
  }
}

void DrawLabel(GreyImage& image, const std::string& text, int x0, int y0, int scale) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph glyph = GlyphOf(static_cast<unsigned char>(text[i]));
    for (int y = 0; y < kGlyphHeight; ++y) {
      for (int x = 0; x < kGlyphWidth; ++x) {
        // Bit 3 of a glyph row is its leftmost column: x = 0 tests 0x8, x = 3 tests 0x1.
        if (glyph[static_cast<std::size_t>(y)] & (0x8 >> x)) {
          Fill(image, x0 + (static_cast<int>(i) * kGlyphWidth + x) * scale, y0 + y * scale, scale, scale, kDark);
        }
      }
    }
  }
}

}  // namespace

GreyImage ScreenImage(const Screen& screen, int scale) {
  GreyImage image{kScreenWidth * scale, kScreenHeight * scale, {}};
  image.pixels.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), kLight);
  DrawScreen(image, screen, 0, 0, scale);
  return image;
}

GreyImage ContactSheet(const std::vector<SheetRow>& rows, int scale) {
  const int gap = 4 * scale, frame = scale;
  const int label = kLabelColumns * kGlyphWidth * scale + gap;
  // A cell includes the gap after it. At scale 2 the gap is 8 and the frame 2, so a cell is 12
  // pixels wider than the enlarged screen.
  const int cellWidth = kScreenWidth * scale + 2 * frame + gap;
  const int cellHeight = kScreenHeight * scale + 2 * frame + gap;
  // Starting at 1 keeps room for one cell even when no row has a screen.
  std::size_t most = 1;
  for (const SheetRow& row : rows) most = std::max(most, row.screens.size());
  GreyImage sheet{gap + label + static_cast<int>(most) * cellWidth, gap + static_cast<int>(rows.size()) * cellHeight, {}};
  sheet.pixels.assign(static_cast<std::size_t>(sheet.width) * static_cast<std::size_t>(sheet.height), kGround);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int top = gap + static_cast<int>(r) * cellHeight;
    DrawLabel(sheet, "P" + NumberText(rows[r].paragraph), gap, top + frame, scale);
    for (std::size_t s = 0; s < rows[r].screens.size(); ++s) {
      const int left = gap + label + static_cast<int>(s) * cellWidth;
      // The frame is a filled rectangle; the screen painted over it leaves a border `frame` pixels
      // wide.
      Fill(sheet, left, top, kScreenWidth * scale + 2 * frame, kScreenHeight * scale + 2 * frame, kFrame);
      DrawScreen(sheet, rows[r].screens[s], left + frame, top + frame, scale);
    }
  }
  return sheet;
}

}  // namespace tw::cli
