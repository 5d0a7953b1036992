// The whole conversion from raw bytes, with settings drawn from the input's
// first bytes, and the invariants the reader on the handheld relies on.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "conversion/bitmaps.h"
#include "conversion/conversion_job.h"
#include "fuzz/fuzz_check.h"
#include "text/files.h"
#include "text/text.h"

namespace tw::fuzz {
namespace {

// One folder per process, on a memory file system where there is one, so
// that writing the three files costs little.
const std::string& WorkFolder() {
  // The lambda runs on the first call alone; later calls in the process get the same path. The
  // process id in the name keeps fuzzers running side by side out of each other's files.
  static const std::string folder = [] {
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string path = base + "/talewright-fuzz-" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

// A valid 84 x 48 picture whose pixels come from the input.
std::string Bitmap(std::string_view pixels) {
  std::string file = "BM";
  // Integers are added lowest byte first, as the BMP format wants, whatever the byte order of the
  // machine.
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) file += static_cast<char>((v >> (8 * i)) & 0xFF); };
  auto u16 = [&](std::uint16_t v) { file += static_cast<char>(v & 0xFF); file += static_cast<char>(v >> 8); };
  // The pixels start at byte 62: 14 bytes of file header, 40 of picture header and two 4-byte
  // colours. A row of 84 one-bit pixels takes 11 bytes, padded to 12, and 48 rows make 576.
  u32(62 + 576); u16(0); u16(0); u32(62);
  u32(40); u32(84); u32(48); u16(1); u16(1); u32(0); u32(576); u32(2835); u32(2835); u32(2); u32(0);
  u32(0x000000); u32(0xFFFFFF);
  // Short or empty pixel input is filled up to 576 bytes, so the size always agrees with the
  // headers.
  std::string data(pixels.substr(0, 576));
  data.resize(576, '\x55');
  return file + data;
}

// Reads entry k of the offset table, three bytes with the highest first: 01 02 03 gives 65536 +
// 512 + 3 = 66051. The caller must make sure that byte 3k + 2 exists.
std::int64_t Offset(const std::string& ldv, std::size_t k) {
  auto b = [&](std::size_t i) { return static_cast<std::int64_t>(static_cast<unsigned char>(ldv[i])); };
  return b(3 * k) * 65536 + b(3 * k + 1) * 256 + b(3 * k + 2);
}

// Takes each run of digits as one number and steps over all else, so "3, -7" gives 3 and 7.
std::set<std::int64_t> MissingNumbers(const std::string& missing) {
  std::set<std::int64_t> numbers;
  std::size_t i = 0;
  while (i < missing.size()) {
    if (missing[i] == '-') ++i;
    std::size_t j = i;
    while (j < missing.size() && IsDigit(missing[j])) ++j;
    if (j > i) numbers.insert(NumberValue(missing.substr(i, j - i)));
    // Without the step of one, a byte that is no digit would hold the loop in place for ever.
    i = j > i ? j : i + 1;
  }
  return numbers;
}

// The book text without its image blocks.
std::string WithoutImages(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) == kImageMarker) {
      // The block is skipped by its fixed size, so picture bytes that look like line breaks or
      // text are never read as such. A block cut short at the end just ends the loop.
      i += kImageBlockSize;
    } else {
      out += text[i++];
    }
  }
  return out;
}

// True from the 22nd byte in a row without a space: such a word has no place to break within 21
// columns.
bool HoldsLongWord(std::string_view line) {
  std::size_t run = 0;
  for (char c : line) {
    run = (c == ' ') ? 0 : run + 1;
    if (run > 21) return true;
  }
  return false;
}

void CheckResults(const ConversionResults& r) {
  const std::string& ldv = r.ldvBytes;
  const std::int64_t npar = r.npar;
  // The table has entries 0 to NPAR + 2: the text's start, one per paragraph, the end, and a
  // closing 0. For 400 paragraphs that is 3 * 403 = 1209 bytes. The results' own table leaves out
  // the closing 0.
  const std::size_t tableSize = 3 * static_cast<std::size_t>(npar + 3);
  Check(r.toc.size() == static_cast<std::size_t>(npar + 2), "the table of contents has NPAR + 2 entries");
  Check(ldv.size() >= tableSize, "the book file holds its offset table");
  // Check returns after a failure when a handler is set, so the reads below need this guard of
  // their own.
  if (ldv.size() < tableSize || r.toc.size() != static_cast<std::size_t>(npar + 2)) return;
  Check(r.toc[npar + 1] == static_cast<std::int64_t>(ldv.size()), "the end entry is the file length");
  Check(r.toc[0] == static_cast<std::int64_t>(tableSize), "entry 0 is the start of the text");
  // Three bytes reach no further than 16777215, so the file's entries are compared only when the
  // book is not marked too large.
  if (!r.ldvTooLarge) {
    for (std::int64_t k = 0; k <= npar + 1; ++k) Check(Offset(ldv, k) == r.toc[k], "file and results agree");
    Check(Offset(ldv, npar + 2) == 0, "the last entry is 0");
  }

  std::set<std::int64_t> missing = MissingNumbers(r.missing);
  std::int64_t previous = r.toc[0];
  for (std::int64_t n = 1; n <= npar; ++n) {
    // A missing paragraph has no number line to point at; previous keeps the offset of the last
    // one found.
    if (missing.count(n)) continue;
    std::int64_t at = r.toc[n];
    Check(at >= previous && at <= r.toc[npar + 1], "offsets of found paragraphs never go back");
    previous = at;
    std::size_t p = static_cast<std::size_t>(at);
    while (p < ldv.size() && static_cast<unsigned char>(ldv[p]) == kImageMarker) p += kImageBlockSize;
    std::string line = NumberText(n) + "\n";
    Check(ldv.compare(p, line.size(), line) == 0, "a paragraph entry points at its number line or its picture");
    // The first byte of the text has a table byte before it, not a line break, hence the
    // exception.
    Check(at == static_cast<std::int64_t>(tableSize) || ldv[static_cast<std::size_t>(at) - 1] == '\n',
          "a paragraph starts a line");
  }

  // Pictures go first, since a line break byte inside one would split a screen line in the wrong
  // place.
  std::string text = WithoutImages(std::string_view(ldv).substr(tableSize));
  std::size_t start = 0;
  // With <=, the empty piece after a final line break is looked at too; start then passes the size
  // and the loop ends.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view l = std::string_view(text).substr(start, end - start);
    // The length is tested first, so front() is never called on an empty line.
    Check(l.size() <= 21 || l.front() == '^' || HoldsLongWord(l), "screen lines fit 21 columns: " + std::string(l));
    start = end + 1;
  }

  const Preview& preview = r.preview;
  Check(preview.text.find('\xFF') == std::string::npos, "the preview holds no picture bytes");
  Check(preview.offsets.size() == static_cast<std::size_t>(npar + 2), "preview offsets cover every paragraph");
  if (preview.offsets.size() != static_cast<std::size_t>(npar + 2)) return;
  for (std::int64_t n = 1; n <= npar; ++n) {
    if (missing.count(n)) continue;
    std::size_t q = static_cast<std::size_t>(preview.offsets[n]);
    std::string line = NumberText(n) + "\r\n";
    // Preview offsets count bytes of the preview's own text, where number lines end in CR LF. The
    // test of q against 0 comes before the look at the byte before it.
    Check(preview.text.compare(q, line.size(), line) == 0 && (q == 0 || preview.text[q - 1] == '\n'),
          "preview offsets point at number lines");
  }
}

}  // namespace

// The order of the Consume calls is the input format: moving, adding or dropping one makes saved
// inputs stand for other settings.
int ConversionOne(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  std::uint8_t flags = in.ConsumeIntegral<std::uint8_t>();
  ConversionSettings s;
  s.removeAccents = flags & 1;
  s.decomposeLigatures = flags & 2;
  s.tabsToSpaces = flags & 4;
  s.maxEmptyLines = in.ConsumeIntegralInRange<int>(-2, 10);
  // Drawn words win over the fixed ones: flags 0x48 takes this branch. With neither bit set, the
  // settings keep their initial words.
  if (flags & 8) {
    s.skillWord = in.ConsumeRandomLengthString(12);
    s.staminaWord = in.ConsumeRandomLengthString(12);
    s.delimiters = in.ConsumeRandomLengthString(16);
    s.luckPhrase = in.ConsumeRandomLengthString(16);
  } else if (flags & 0x40) {
    s.skillWord = "SKILL";
    s.staminaWord = "STAMINA";
    s.delimiters = "to";
    s.luckPhrase = "Test your Luck";
  }
  int pairs = in.ConsumeIntegralInRange<int>(0, 3);
  s.replacements.clear();
  for (int i = 0; i < pairs; ++i) {
    std::string search = in.ConsumeRandomLengthString(6);
    std::string replacement = in.ConsumeRandomLengthString(6);
    s.replacements.push_back({search, replacement});
  }
  // The drawn pairs are replaced only after they were consumed, so this bit does not shift how the
  // rest of the input is read.
  if (flags & 0x80) s.replacements = DefaultReplacementTable();

  const std::string& folder = WorkFolder();
  std::error_code ec;
  // Pictures left by the previous input would make the result depend on the order of runs. The
  // error code keeps a failure here from throwing.
  std::filesystem::remove_all(folder + "FZ01", ec);
  if (flags & 0x10) {
    std::filesystem::create_directory(folder + "FZ01", ec);
    int number = in.ConsumeIntegralInRange<int>(0, 9);
    std::string pixels = in.ConsumeBytesAsString(in.ConsumeIntegralInRange<int>(0, 576));
    WriteFileAtomically(folder + "FZ01/" + std::to_string(number) + ".bmp", Bitmap(pixels));
    if (flags & 0x20) WriteFileAtomically(folder + "FZ01/" + std::to_string(number) + "b.bmp", Bitmap(pixels));
  }
  // This takes all that is left, so it has to come after every other draw.
  s.rawText = in.ConsumeRemainingBytesAsString();
  s.inputPath = folder + "raw.txt";
  s.bookCode = "FZ01";

  ConversionResults r = ConvertBook(std::move(s));
  Check(!r.refused && !r.stopped, "a valid book code always converts");
  Check(r.ldvWritten == !r.ldvTooLarge, "the book file is written unless too large");
  CheckResults(r);
  return 0;
}

}  // namespace tw::fuzz

TW_FUZZ_ENTRY(tw::fuzz::ConversionOne)
