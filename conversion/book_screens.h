// A paragraph of a book file as the handheld's screens: 84 x 48 one-bit
// pixels, 8 lines of 21 characters in the 4 x 6 font of screen_font.h.
// Each picture is a screen of its own, drawn bit for bit from its block;
// the text follows, 8 lines to a screen.  A line longer than 21 characters
// (a fight line, a long word) goes on in the next row, so nothing is hidden.
// Pure functions; any thread may call them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "conversion/book_file_reader.h"

namespace tw {

inline constexpr int kScreenWidth = 84;
inline constexpr int kScreenHeight = 48;
inline constexpr int kScreenColumns = 21;  // characters per row
inline constexpr int kScreenRows = 8;      // rows of characters per screen

enum class ScreenKind { Picture, Text };

// The pixels one after the other, row by row from the top, each row from the
// left; pixel i is bit 7 - i % 8 of byte i / 8.  A set bit is a dark pixel.
struct Screen {
  std::array<std::uint8_t, kScreenWidth * kScreenHeight / 8> bits{};
  ScreenKind kind = ScreenKind::Text;

  bool Pixel(int x, int y) const;           // false outside the screen
  void SetPixel(int x, int y, bool dark);   // nothing outside the screen
  bool operator==(const Screen&) const = default;
};

// A picture block (48 rows of 11 bytes, the 4 low bits of each row's last
// byte left over) as a screen.
Screen PictureScreen(const BookPicture& picture);

// The rows a line of the book takes on the screen: it is cut every
// kScreenColumns characters, and an empty line is one empty row.
std::size_t ScreenRowsOf(std::string_view line);

// Up to kScreenRows rows of text, each cut at kScreenColumns characters.
Screen TextScreen(const std::vector<std::string_view>& rows);

// The paragraph's pictures, then its text, kScreenRows rows a screen; a
// paragraph with neither gives one empty text screen.  A number outside
// 0 .. npar gives none.
std::vector<Screen> ScreensOf(const BookFileContents& book, std::int64_t paragraph);

}  // namespace tw
