// Stage 8: 84 x 48 monochrome pictures embedded at the start of their
// paragraphs as an image block (the byte 255 and 528 bytes of screen data).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/paragraphs.h"
#include "conversion/marks.h"

namespace tw {

inline constexpr std::size_t kScreenDataSize = 528;  // 48 rows of 11 bytes
inline constexpr std::size_t kImageBlockSize = kScreenDataSize + 1;

// A file of the bitmap folder that the stage reads: ".bmp" in any letter case.
bool IsBookBitmapName(std::string_view name);

// The paragraph a picture's file name gives: the number before its first ".".
std::int64_t BitmapParagraph(std::string_view name);

// True when a picture for paragraph p has a number line to stand after.
bool BitmapFitsParagraph(const ParagraphTable& table, std::int64_t p);

// The screen data of a BMP file's bytes, top row first, a set bit a dark
// pixel; empty after appending the refusal line to `log`.  A size-of-pixel-
// data field of 0 counts as the usual 576 bytes.  The bits are inverted (the
// bitmap's colour 0 is dark) unless the palette can be read and its colour 0
// is the lighter one.  Never reads past the end of the bytes.
std::string DecodeBookBitmap(std::string_view fileBytes, std::vector<std::string>& log);

// DecodeBookBitmap of the file at `path` (a file that cannot be read is
// refused as not a bitmap).
std::string ReadBookBitmap(const std::string& path, std::vector<std::string>& log);

// Embeds the "*.bmp" files of `folder` (with its trailing separator), taken
// in byte order of their names, ".bmp" in any letter case.  Moves the
// positions of `table` behind each insertion; returns the number inserted.
std::int64_t IntegrateBitmaps(std::string& text, ParagraphTable& table, const std::string& folder,
                              std::vector<std::string>& log);

}  // namespace tw
