/*
 * Turns one paragraph of a book file into the one-bit screens it fills. ScreensOf leads:
 * PictureScreen copies each picture block, then the text lines are cut into rows, gathered a
 * screenful at a time and drawn glyph by glyph by TextScreen. Both kinds of drawing go through
 * Screen::SetPixel, which holds the packing of the bits. The rows are views into the book's
 * strings, so the book must stay unchanged until ScreensOf returns.
 */
#include "conversion/book_screens.h"

#include <algorithm>

#include "conversion/screen_font.h"

namespace tw {
namespace {

constexpr int kPictureRowBytes = 11;

void DrawGlyph(Screen& screen, int column, int row, unsigned char c) {
  const Glyph glyph = GlyphOf(c);
  for (int y = 0; y < kGlyphHeight; ++y) {
    for (int x = 0; x < kGlyphWidth; ++x) {
      // The low four bits of a glyph row are its pixels, bit 3 leftmost. Clear bits are skipped,
      // so the cell must be blank beforehand.
      if (glyph[static_cast<std::size_t>(y)] & (0x8 >> x)) {
        screen.SetPixel(column * kGlyphWidth + x, row * kGlyphHeight + y, true);
      }
    }
  }
}

void AppendRows(std::string_view line, std::vector<std::string_view>& rows) {
  for (std::size_t row = 0; row < ScreenRowsOf(line); ++row) {
    rows.push_back(line.substr(row * kScreenColumns, kScreenColumns));
  }
}

}  // namespace

std::size_t ScreenRowsOf(std::string_view line) {
  // Rounds up: 21 characters take 41 / 21 = 1 row, 22 take 42 / 21 = 2.
  return std::max<std::size_t>(1, (line.size() + kScreenColumns - 1) / kScreenColumns);
}

bool Screen::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return false;
  const int i = y * kScreenWidth + x;
  return (bits[static_cast<std::size_t>(i / 8)] >> (7 - i % 8)) & 1;
}

void Screen::SetPixel(int x, int y, bool dark) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
  const int i = y * kScreenWidth + x;
  const auto mask = static_cast<std::uint8_t>(0x80 >> (i % 8));
  std::uint8_t& byte = bits[static_cast<std::size_t>(i / 8)];
  byte = dark ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
}

Screen PictureScreen(const BookPicture& picture) {
  Screen screen;
  screen.kind = ScreenKind::Picture;
  // Whole bytes cannot be copied, because a picture row is padded to 88 bits while the screen's
  // rows are packed without a gap. Pixel (0, 1) is bit 7 of picture byte 11 but bit 3 of screen
  // byte 10.
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::uint8_t byte = picture[static_cast<std::size_t>(y * kPictureRowBytes + x / 8)];
      screen.SetPixel(x, y, (byte >> (7 - x % 8)) & 1);
    }
  }
  return screen;
}

Screen TextScreen(const std::vector<std::string_view>& rows) {
  Screen screen;
  for (std::size_t row = 0; row < rows.size() && row < static_cast<std::size_t>(kScreenRows); ++row) {
    const std::string_view text = rows[row].substr(0, kScreenColumns);
    for (std::size_t column = 0; column < text.size(); ++column) {
      DrawGlyph(screen, static_cast<int>(column), static_cast<int>(row), static_cast<unsigned char>(text[column]));
    }
  }
  return screen;
}

std::vector<Screen> ScreensOf(const BookFileContents& book, std::int64_t paragraph) {
  std::vector<Screen> screens;
  // The sign is tested before the cast, which would turn a negative number into a huge index.
  if (paragraph < 0 || paragraph > book.npar || static_cast<std::size_t>(paragraph) >= book.paragraphs.size()) {
    return screens;
  }
  const BookParagraph& p = book.paragraphs[static_cast<std::size_t>(paragraph)];
  for (const BookPicture& picture : p.pictures) screens.push_back(PictureScreen(picture));
  std::vector<std::string_view> rows;
  for (const std::string& line : p.lines) AppendRows(line, rows);
  // 20 rows give screens of 8, 8 and 4.
  for (std::size_t first = 0; first < rows.size(); first += kScreenRows) {
    const std::size_t last = std::min(rows.size(), first + kScreenRows);
    screens.push_back(TextScreen({rows.begin() + static_cast<std::ptrdiff_t>(first),
                                  rows.begin() + static_cast<std::ptrdiff_t>(last)}));
  }
  if (screens.empty()) screens.emplace_back();
  return screens;
}

}  // namespace tw
