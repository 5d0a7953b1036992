/*
 * Encodes a grey image as an 8-bit PNG in memory and then hands the bytes to the atomic file
 * writer. WritePng checks that the pixel count matches the dimensions before EncodePng walks the
 * rows by pointer. libpng delivers its output through AppendBytes, which finds the target string
 * in the io pointer.
 */
#include "cli/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "text/files.h"

namespace tw::cli {
namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), size);
}

// Appending to a string leaves nothing to flush.
void NoFlush(png_structp) {}

// The PNG in memory, so that the file is then written whole like every other.
bool EncodePng(const GreyImage& image, std::string& bytes) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // With no error handlers given above, a libpng error jumps back to this setjmp with a nonzero
  // value, and the structures are freed here.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info == nullptr ? nullptr : &info);
    return false;
  }
  png_set_write_fn(png, &bytes, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    // Rows are packed without padding: row y starts at byte y * width.
    png_write_row(png, image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool CanWritePng() { return true; }

bool WritePng(const std::string& path, const GreyImage& image, std::string* error) {
  std::string bytes;
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) ||
      !EncodePng(image, bytes)) {
    if (error != nullptr) *error = path + ": the picture could not be encoded";
    return false;
  }
  return WriteFileAtomically(path, bytes, error);
}

}  // namespace tw::cli
