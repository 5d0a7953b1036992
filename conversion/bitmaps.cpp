#include "conversion/bitmaps.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <functional>
#include <system_error>
#include <thread>

#include "text/codepage.h"
#include "text/files.h"
#include "text/text.h"

namespace tw {
namespace {

constexpr std::size_t kHeaderSize = 54;
constexpr std::uint32_t kWidth = 84;
constexpr std::uint32_t kHeight = 48;
constexpr std::size_t kRowBytes = 11;        // 84 pixels, 8 to a byte
constexpr std::size_t kStoredRowBytes = 12;  // rows are padded to 4 bytes
constexpr std::uint32_t kUsualDataSize = kHeight * kStoredRowBytes;

// The first bytes of a file, read at once: enough for the header, the
// palette and the pixels of a usual picture.
constexpr std::size_t kPrefixSize = 1024;

const char* const kNotABitmap = "[!] Not a Windows Bitmap -> ignored";

// A file's bytes, read piece by piece so that a large file or a far offset
// costs no more than the bytes a picture needs.
struct ByteSource {
  // Up to `count` bytes from `offset`, fewer at the end of the file.
  std::function<std::string(std::uint64_t offset, std::size_t count)> read;
};

std::uint32_t Little(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = width; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// round(size / 48 - 1), a half to the even neighbour, in integers.
std::int64_t StoredRowBytes(std::uint32_t size) {
  std::int64_t whole = static_cast<std::int64_t>(size / kHeight) - 1;
  std::uint32_t rest = size % kHeight;
  if (2 * rest > kHeight || (2 * rest == kHeight && (whole % 2 != 0))) ++whole;
  return whole;
}

// True when the palette can be read and colour 0 is lighter than colour 1:
// the bits then already say "dark" where they are set.
bool PaletteIsLightFirst(const ByteSource& source, std::string_view header) {
  std::uint64_t paletteAt = 14 + static_cast<std::uint64_t>(Little(header, 14, 4));
  std::string palette = source.read(paletteAt, 8);
  if (palette.size() < 8) return false;
  auto lightness = [&palette](std::size_t at) {  // BGRA, weighted as the eye sees it
    return 114 * static_cast<unsigned char>(palette[at]) + 587 * static_cast<unsigned char>(palette[at + 1]) +
           299 * static_cast<unsigned char>(palette[at + 2]);
  };
  return lightness(0) > lightness(4);
}

std::string DataSizeRefusal(std::int64_t length) {
  return "[!] Incorrect bitmap data size: " + NumberText(length) + " bytes Vs 528 expected -> ignored";
}

std::string Decode(const ByteSource& source, std::vector<std::string>& log) {
  std::string header = source.read(0, kHeaderSize);
  if (header.size() < kHeaderSize || header[0] != 'B' || header[1] != 'M') {
    log.emplace_back(kNotABitmap);
    return "";
  }
  if (Little(header, 28, 2) != 1) {
    log.emplace_back("[!] Not a monochrome (1 bpp) bitmap -> ignored");
    return "";
  }
  if (Little(header, 30, 4) != 0) {
    log.emplace_back("[!] Not an uncompressed bitmap -> ignored");
    return "";
  }
  std::uint32_t width = Little(header, 18, 4);
  std::uint32_t height = Little(header, 22, 4);
  if (width != kWidth || height != kHeight) {
    log.push_back("[!] Bitmap is " + NumberText(width) + "x" + NumberText(height) + " Vs 84x48 expected -> ignored");
    return "";
  }
  // An uncompressed file may leave the size of its pixel data at 0.
  std::uint32_t dataSize = Little(header, 34, 4);
  if (dataSize == 0) dataSize = kUsualDataSize;
  std::int64_t rowBytes = StoredRowBytes(dataSize);
  if (rowBytes != static_cast<std::int64_t>(kRowBytes)) {
    // Rows of another length never give 48 x 11 bytes; nothing is read.
    log.push_back(DataSizeRefusal(static_cast<std::int64_t>(kHeight) * std::max<std::int64_t>(rowBytes, 0)));
    return "";
  }
  std::string pixels = source.read(Little(header, 10, 4), kUsualDataSize);
  std::size_t rows = pixels.size() / kStoredRowBytes;
  if (rows < kHeight) {
    log.push_back(DataSizeRefusal(static_cast<std::int64_t>(rows * kRowBytes)));
    return "";
  }
  const unsigned char flip = PaletteIsLightFirst(source, header) ? 0x00 : 0xFF;
  // Stored bottom row first; the screen wants the top row first.
  std::string data(kScreenDataSize, '\0');
  std::size_t at = 0;
  for (std::size_t row = kHeight; row-- > 0;) {
    for (std::size_t i = 0; i < kRowBytes; ++i) {
      data[at++] = static_cast<char>(static_cast<unsigned char>(pixels[row * kStoredRowBytes + i]) ^ flip);
    }
  }
  return data;
}

struct AcceptedBlock {
  std::int64_t paragraph;
  std::size_t position;  // 0-based index in the text where the block goes
  std::size_t order;     // the order in which the files were handled
  std::string block;     // marker and screen data
};

// Puts the accepted blocks into the text in one pass and moves the entries
// behind each block's paragraph.
void EmbedBlocks(const std::vector<AcceptedBlock>& accepted, std::string& text, std::vector<std::int64_t>& entries) {
  // Of two blocks for the same place, the one handled later stands first, as
  // if each had been inserted in turn.
  std::vector<const AcceptedBlock*> byPlace;
  byPlace.reserve(accepted.size());
  for (const AcceptedBlock& b : accepted) byPlace.push_back(&b);
  std::sort(byPlace.begin(), byPlace.end(), [](const AcceptedBlock* a, const AcceptedBlock* b) {
    if (a->position != b->position) return a->position < b->position;
    if (a->paragraph != b->paragraph) return a->paragraph < b->paragraph;
    return a->order > b->order;
  });
  // The text is spread out where it lies, from its end backwards: each piece
  // moves once, by the blocks that go before it.
  std::size_t spread = 0;
  for (const AcceptedBlock* b : byPlace) spread += b->block.size();
  std::size_t end = text.size();  // the bytes from here on are in place
  text.resize(text.size() + spread);
  char* data = text.data();
  for (auto b = byPlace.rbegin(); b != byPlace.rend(); ++b) {
    const std::size_t at = (*b)->position;
    std::memmove(data + at + spread, data + at, end - at);
    spread -= (*b)->block.size();
    std::memcpy(data + at + spread, (*b)->block.data(), (*b)->block.size());
    end = at;
  }

  // Every entry behind a picture's paragraph moves by one block per picture,
  // also the entries of missing numbers.
  std::vector<std::int64_t> added(entries.size() + 1, 0);
  for (const AcceptedBlock& b : accepted) added[static_cast<std::size_t>(b.paragraph) + 1] += kImageBlockSize;
  std::int64_t shift = 0;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    shift += added[k];
    entries[k] += shift;
  }
}

// What reading one picture file gave: its screen data (empty when refused)
// and the lines it logged.
struct BitmapRead {
  std::string data;
  std::vector<std::string> log;
};

// Opening a file costs far more than decoding it, and the system opens files
// side by side, so a folder of many pictures is read by a few threads.  The
// results are in the order of `paths`, as if read one after the other.
std::vector<BitmapRead> ReadBookBitmaps(const std::vector<std::string>& paths) {
  constexpr std::size_t kFilesPerReader = 64;
  constexpr std::size_t kMostReaders = 4;
  std::vector<BitmapRead> reads(paths.size());
  std::atomic<std::size_t> next{0};
  auto readSome = [&paths, &reads, &next] {
    for (std::size_t k = next.fetch_add(1); k < paths.size(); k = next.fetch_add(1)) {
      reads[k].data = ReadBookBitmap(paths[k], reads[k].log);
    }
  };
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t readers = std::min({kMostReaders, cores, paths.size() / kFilesPerReader + 1});
  std::vector<std::thread> helpers;
  for (std::size_t r = 1; r < readers; ++r) {
    try {
      helpers.emplace_back(readSome);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: fewer readers do the same work
    }
  }
  readSome();
  for (std::thread& helper : helpers) helper.join();
  return reads;
}

}  // namespace

bool IsBookBitmapName(std::string_view name) {
  return name.size() >= 4 && LowerText(name.substr(name.size() - 4)) == ".bmp";
}

std::int64_t BitmapParagraph(std::string_view name) { return NumberValue(name.substr(0, name.find('.'))); }

bool BitmapFitsParagraph(const ParagraphTable& table, std::int64_t p) {
  // A missing paragraph has no number line to stand after.
  const auto last = static_cast<std::int64_t>(table.entries.size()) - 1;  // NPAR + 1
  return p > 0 && p < last && static_cast<std::size_t>(p) < table.found.size() &&
         table.found[static_cast<std::size_t>(p)];
}

std::string DecodeBookBitmap(std::string_view fileBytes, std::vector<std::string>& log) {
  ByteSource source;
  source.read = [fileBytes](std::uint64_t offset, std::size_t count) {
    if (offset >= fileBytes.size()) return std::string();
    return std::string(fileBytes.substr(static_cast<std::size_t>(offset), count));
  };
  return Decode(source, log);
}

std::string ReadBookBitmap(const std::string& path, std::vector<std::string>& log) {
  std::ifstream file;
  // Unbuffered, so that the first read goes straight into the prefix: for a
  // usual picture, opening, one read and closing are all the calls made.
  file.rdbuf()->pubsetbuf(nullptr, 0);
  file.open(FilePath(path), std::ios::binary);
  if (!file) {
    log.emplace_back(kNotABitmap);
    return "";
  }
  std::string prefix(kPrefixSize, '\0');
  file.read(prefix.data(), static_cast<std::streamsize>(kPrefixSize));
  prefix.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
  const bool wholeFile = prefix.size() < kPrefixSize;
  ByteSource source;
  source.read = [&file, &prefix, wholeFile](std::uint64_t offset, std::size_t count) {
    if (wholeFile || offset + count <= prefix.size()) {
      if (offset >= prefix.size()) return std::string();
      return prefix.substr(static_cast<std::size_t>(offset), count);
    }
    std::string bytes(count, '\0');
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    return bytes;
  };
  return Decode(source, log);
}

std::int64_t IntegrateBitmaps(std::string& text, ParagraphTable& table, const std::string& folder,
                              std::vector<std::string>& log) {
  std::vector<std::int64_t>& entries = table.entries;
  std::vector<AcceptedBlock> accepted;

  std::vector<std::string> names = ListRegularFiles(folder);
  auto notABitmap = [](const std::string& name) { return !IsBookBitmapName(name); };
  names.erase(std::remove_if(names.begin(), names.end(), notABitmap), names.end());
  std::vector<std::string> paths;
  paths.reserve(names.size());
  for (const std::string& name : names) paths.push_back(folder + name);
  std::vector<BitmapRead> reads = ReadBookBitmaps(paths);

  for (std::size_t k = 0; k < names.size(); ++k) {
    const std::string& name = names[k];
    log.push_back("Found bitmap \"" + Utf8ToWindows1252(name) + "\"");
    for (std::string& line : reads[k].log) log.push_back(std::move(line));
    std::string& data = reads[k].data;
    if (data.empty()) continue;  // already reported
    std::int64_t p = BitmapParagraph(name);
    bool valid = BitmapFitsParagraph(table, p);
    if (!valid) {
      log.emplace_back("[!] Doesn't correspond to a valid paragraph number -> ignored");
      continue;
    }
    std::int64_t at = std::clamp<std::int64_t>(entries[static_cast<std::size_t>(p)], 0,
                                               static_cast<std::int64_t>(text.size()));
    accepted.push_back({p, static_cast<std::size_t>(at), accepted.size(),
                        static_cast<char>(kImageMarker) + std::move(data)});
    log.push_back("Ok. " + NumberText(static_cast<std::int64_t>(kScreenDataSize)) +
                  " bytes added at beginning of paragraph #" + NumberText(p));
  }
  if (!accepted.empty()) EmbedBlocks(accepted, text, table.entries);
  const std::int64_t count = static_cast<std::int64_t>(accepted.size());
  log.push_back(NumberText(count) + " bitmap(s) inserted in the .LDV");
  return count;
}

}  // namespace tw
