// The book file reader on any bytes, and on the conversion's own output of
// any raw book (settings drawn as fuzz/book_input.h says).  The first byte
// chooses: odd, the rest is a book file; even, a raw book.  Never a crash;
// a book read is within its file; the conversion's book always reads, with
// the paragraphs the map finds, and draws as screens.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "conversion/book_file_reader.h"
#include "conversion/book_map.h"
#include "conversion/book_screens.h"
#include "conversion/conversion_job.h"
#include "fuzz/book_input.h"
#include "fuzz/fuzz_check.h"

namespace tw::fuzz {
namespace {

// Used for both kinds of input: a refused read must carry its reason and no paragraphs, and an
// accepted one must hold nothing that the file's size could not account for.
void CheckWithinFile(const BookFileRead& read, std::size_t size) {
  if (!read.ok()) {
    Check(read.error.rfind("not a book file: ", 0) == 0, "an error says the file is no book file");
    Check(read.book.paragraphs.empty(), "an error gives no book");
    return;
  }
  const BookFileContents& book = read.book;
  // The sign is tested first, so the cast never sees a negative product; 400 paragraphs, for
  // example, need at least 1209 bytes.
  Check(book.npar >= 0 && static_cast<std::size_t>(3 * (book.npar + 3)) <= size, "the table fits in the file");
  // Slot 0 is there too, so that a paragraph's number is its index; the lookups by link target
  // below rely on it.
  Check(book.paragraphs.size() == static_cast<std::size_t>(book.npar + 1), "a paragraph for every number");
  std::size_t pictures = 0, bytes = 0;
  for (const BookParagraph& p : book.paragraphs) {
    pictures += p.pictures.size();
    for (const std::string& line : p.lines) bytes += line.size() + 1;
    for (const BookLink& link : p.links) {
      Check(link.target >= 1 && link.target <= book.npar, "a link leads to one of the book's numbers");
      Check(book.paragraphs[static_cast<std::size_t>(link.target)].exists, "a link leads to a paragraph that exists");
      Check(link.place.line < p.lines.size() && p.lines[link.place.line][link.place.column] == '>', "a link is at its >");
    }
    // An empty line fails here without a read out of bounds, since index 0 of an empty std::string
    // is its terminating NUL.
    for (const BookFight& fight : p.fights) Check(fight.line < p.lines.size() && p.lines[fight.line][0] == '^', "a fight is a ^ line");
    for (const MarkPlace& luck : p.luckMarks) {
      Check(luck.line < p.lines.size() && p.lines[luck.line][luck.column] == '<', "a luck mark is a <");
    }
    for (std::int64_t target : p.DistinctTargets()) Check(target >= 1 && target <= book.npar, "a target is a number");
    if (p.exists) Check(!ScreensOf(book, p.number).empty(), "a paragraph has a screen");
  }
  // Each picture counts one byte beyond its data and each line one beyond its text, so even empty
  // lines use up some of the file's size.
  Check(pictures * (1 + kPictureBytes) + bytes <= size, "the pictures and lines are bytes of the file");
}

void ReadTheConversionsBook(FuzzedDataProvider& in) {
  // The input owns the picture folder, which is deleted with it, so it has to outlive the
  // conversion.
  BookInput b = DrawSettings(in);
  // Nothing is drawn between settings and book, so a seed for this target has no byte of its own
  // there.
  DrawBook(in, b);
  JobOptions options;
  options.writeFiles = false;
  const ConversionResults r = ConvertBook(b.settings, {}, options);
  if (r.refused || r.ldvTooLarge) return;
  const BookFileRead read = ReadBookFile(r.ldvBytes);
  Check(read.ok(), "the conversion's own book file reads");
  CheckWithinFile(read, r.ldvBytes.size());
  if (!read.ok()) return;
  Check(read.book.npar == r.npar, "the book has the conversion's paragraph count");
  const BookMap map = BuildBookMap(b.settings);
  std::size_t found = 0;
  for (const MapParagraph& m : map.paragraphs) {
    Check(read.book.paragraphs[static_cast<std::size_t>(m.number)].exists, "a paragraph of the map exists in the file");
  }
  // The loop above shows that the map's paragraphs are all in the file; equal counts rule out
  // extra ones. With 1 and 3 in the map and 1, 2 and 3 in the file, only this count, 3 against 2,
  // fails.
  for (std::int64_t n = 1; n <= read.book.npar; ++n) found += read.book.paragraphs[static_cast<std::size_t>(n)].exists;
  Check(found == map.paragraphs.size(), "the file holds the paragraphs the map finds");
}

}  // namespace

int BookFileOne(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // Only the lowest bit counts, and the byte itself is passed to neither reader: 0x31 gives a book
  // file, 0x30 a raw book.
  if (data[0] & 1) {
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    CheckWithinFile(ReadBookFile(bytes), bytes.size());
    return 0;
  }
  FuzzedDataProvider in(data + 1, size - 1);
  ReadTheConversionsBook(in);
  return 0;
}

}  // namespace tw::fuzz

TW_FUZZ_ENTRY(tw::fuzz::BookFileOne)
