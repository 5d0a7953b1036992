// Shared by the book check and book map targets: a raw gamebook file and
// the settings to read it with, drawn from one input.
//
// The integers come from the input's end, as FuzzedDataProvider takes them,
// and the texts from its start; what is left is the raw file.  A seed is
// thus a book, then the byte a target draws after the settings, then
// maxEmptyLines + 2 (mod 13), then the flags below, low byte first.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "conversion/conversion_request.h"
#include "conversion/conversion_settings.h"
#include "text/codepage.h"
#include "text/files.h"

namespace tw::fuzz {

enum BookFlags : std::uint16_t {
  kRemoveAccents = 1 << 0,
  kDecomposeLigatures = 1 << 1,
  kTabsToSpaces = 1 << 2,
  kWordsFromInput = 1 << 3,
  kEnglishWords = 1 << 4,       // without kWordsFromInput; else the French defaults
  kPairsFromInput = 1 << 5,     // else the default replacement table
  kWindows1252 = 1 << 6,        // the encoding asked for
  kPictures = 1 << 7,           // a bitmap folder beside the book
  kFolderCase = 1 << 8,         // ... named in other letter case than the book code
  kCodeFromInput = 1 << 9,
  kTextOnly = 1 << 10,          // the check gets no file bytes, only the decoded text
  kDuplicatePicture = 1 << 11,  // N.bmp and 0N.bmp
  kOddNameIsPicture = 1 << 12,  // the file of a name from the input is a valid bitmap
};

// The picture folder of one input, removed once the input is done with:
// libFuzzer ends its process without the destructors of statics, so a
// folder left for the end would stay behind.
class PictureFolder {
 public:
  PictureFolder() = default;
  explicit PictureFolder(std::string path) : path_(std::move(path)) {}
  PictureFolder(PictureFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  PictureFolder& operator=(PictureFolder&& other) noexcept {
    std::swap(path_, other.path_);
    return *this;
  }
  ~PictureFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }

 private:
  std::string path_;
};

struct BookInput {
  ConversionSettings settings;
  std::string fileBytes;
  RawEncoding encoding = RawEncoding::Utf8;
  bool textOnly = false;
  bool ownPairs = false;  // replacement pairs of the input, which may join or split lines
  PictureFolder pictures;
};

// The lines of the raw text (Windows-1252, a character a byte) as an editor
// shows them: split at LF, without the CR of a CR LF; a text that ends with
// LF has no empty line after it.
inline std::vector<std::string_view> RawLines(std::string_view raw) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < raw.size();) {
    std::size_t end = raw.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? raw.size() : end + 1;
    if (end == std::string_view::npos) end = raw.size();
    if (end > start && raw[end - 1] == '\r' && end < raw.size()) --end;
    lines.push_back(raw.substr(start, end - start));
    start = next;
  }
  return lines;
}

// One folder per process, on a memory file system where there is one.
inline const std::string& BookFolderPath() {
  static const std::string path = [] {
    const std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    return base + "/talewright-fuzz-book-" + std::to_string(::getpid()) + "/";
  }();
  return path;
}

// An 84 x 48 picture of 1 bit per pixel, its rows of 12 bytes taken from `pixels`.
inline std::string BookBitmap(std::string_view pixels) {
  static const std::string header(
      "BM\x7E\x02\0\0\0\0\0\0\x3E\0\0\0"                  // file: size 638, pixels at 62
      "\x28\0\0\0\x54\0\0\0\x30\0\0\0\x01\0\x01\0"        // 40-byte header, 84 x 48, 1 plane, 1 bit
      "\0\0\0\0\x40\x02\0\0\x13\x0B\0\0\x13\x0B\0\0"      // uncompressed, 576 bytes, 72 dpi
      "\x02\0\0\0\0\0\0\0"                                // 2 colours
      "\0\0\0\0\xFF\xFF\xFF\0",                           // black, white
      62);
  std::string data(pixels.substr(0, 576));
  data.resize(576, '\x55');
  return header + data;
}

// A name the file system takes: no separator, no NUL.
inline std::string FileName(std::string name) {
  for (char& c : name) {
    if (c == '/' || c == '\0') c = '_';
  }
  return name;
}

inline std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return text;
}

// The settings and the picture folder; the caller may draw more before DrawBook.
inline BookInput DrawSettings(FuzzedDataProvider& in) {
  BookInput b;
  ConversionSettings& s = b.settings;
  s.languageFile = "/nowhere/talewright_EN.ini";  // read by no check: only named in a hint
  const auto flags = in.ConsumeIntegral<std::uint16_t>();
  s.maxEmptyLines = in.ConsumeIntegralInRange<int>(-2, 10);
  s.removeAccents = flags & kRemoveAccents;
  s.decomposeLigatures = flags & kDecomposeLigatures;
  s.tabsToSpaces = flags & kTabsToSpaces;
  if (flags & kWordsFromInput) {
    s.skillWord = in.ConsumeRandomLengthString(12);
    s.staminaWord = in.ConsumeRandomLengthString(12);
    s.delimiters = in.ConsumeRandomLengthString(16);
    s.luckPhrase = in.ConsumeRandomLengthString(16);
    s.languageFile = "/nowhere/talewright_" + in.ConsumeRandomLengthString(6) + ".ini";
  } else if (flags & kEnglishWords) {
    s.skillWord = "SKILL";
    s.staminaWord = "STAMINA";
    s.delimiters = "to";
    s.luckPhrase = "Test your Luck";
  }
  if (flags & kPairsFromInput) {
    b.ownPairs = true;
    s.replacements.clear();
    const int pairs = in.ConsumeIntegralInRange<int>(0, 3);
    for (int i = 0; i < pairs; ++i) {
      std::string search = in.ConsumeRandomLengthString(6);
      s.replacements.push_back({search, in.ConsumeRandomLengthString(6)});
    }
  }
  b.encoding = flags & kWindows1252 ? RawEncoding::Windows1252 : RawEncoding::Utf8;
  b.textOnly = flags & kTextOnly;
  s.bookCode = "FZ01";
  if (flags & kCodeFromInput) s.bookCode = "Fz" + FileName(in.ConsumeRandomLengthString(6));
  if (!(flags & kPictures)) return b;

  const std::string& root = BookFolderPath();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);  // left by an input that failed a check
  b.pictures = PictureFolder(root);
  const std::string code = Windows1252ToUtf8(s.bookCode);
  const std::string folder = root + (flags & kFolderCase ? AsciiLower(code) : code) + "/";
  std::filesystem::create_directories(folder, ec);
  s.inputPath = root + "raw.txt";
  const std::string number = std::to_string(in.ConsumeIntegralInRange<int>(0, 12));
  const std::string picture = BookBitmap(in.ConsumeBytesAsString(in.ConsumeIntegralInRange<std::size_t>(0, 576)));
  const std::string odd = FileName(in.ConsumeRandomLengthString(12)) + ".bmp";
  WriteFileAtomically(folder + number + ".bmp", picture);
  if (flags & kDuplicatePicture) WriteFileAtomically(folder + "0" + number + ".bmp", picture);
  WriteFileAtomically(folder + odd, flags & kOddNameIsPicture ? picture : odd);
  return b;
}

// The rest of the input as the raw file, read as the settings' text.
inline void DrawBook(FuzzedDataProvider& in, BookInput& b) {
  b.fileBytes = in.ConsumeRemainingBytesAsString();
  b.settings.rawText = DecodeRawText(b.fileBytes, b.encoding);
}

}  // namespace tw::fuzz
