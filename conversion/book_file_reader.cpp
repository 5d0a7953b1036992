/*
 * Rebuilds the paragraphs of a book file from its bytes, and refuses bytes whose table and text
 * disagree. ReadBookFile works in two passes: the first checks the table, finds which numbers have
 * a number line and records where each starts; the second cuts the text at those starts and hands
 * the pieces to ReadParagraph. That one takes off the pictures and the number line, splits the
 * rest into lines and gives each line to ReadMarksOfLine. The passes cannot be merged: a link may
 * point forward, and where it is listed depends on whether its target exists.
 */
#include "conversion/book_file_reader.h"

#include <algorithm>
#include <unordered_set>

#include "conversion/fight_line.h"
#include "text/text.h"

namespace tw {
namespace {

constexpr unsigned char kImageMarker = 255;
// 529 bytes: the marker byte, then the 528 of the picture.
constexpr std::size_t kImageBlock = 1 + kPictureBytes;
constexpr std::size_t kEntryBytes = 3;
// More digits than any paragraph number of a 3-byte book can have.
constexpr std::size_t kMaxNumberDigits = 9;

std::string Error(std::string_view why) { return "not a book file: " + std::string(why); }

// Entry k, counted from 0; the caller makes sure that 3 * (k + 1) bytes are there. Going through
// unsigned char keeps bytes above 127 from turning negative: 0, 1, 200 gives 256 + 200 = 456.
std::int64_t EntryAt(std::string_view bytes, std::size_t k) {
  const std::size_t at = kEntryBytes * k;
  auto b = [&](std::size_t i) { return static_cast<std::int64_t>(static_cast<unsigned char>(bytes[at + i])); };
  return b(0) * 65536 + b(1) * 256 + b(2);
}


// The image blocks at `at`; false when one is cut short by the end.
bool SkipImageBlocks(std::string_view bytes, std::size_t& at, std::size_t end, std::vector<BookPicture>* pictures) {
  // A number line starts with a digit, so the first byte that is not 255 ends the run of pictures,
  // and `at` is left on it.
  while (at < end && static_cast<unsigned char>(bytes[at]) == kImageMarker) {
    if (end - at < kImageBlock) return false;
    if (pictures != nullptr) {
      BookPicture& picture = pictures->emplace_back();
      std::copy_n(bytes.data() + at + 1, kPictureBytes, reinterpret_cast<char*>(picture.data()));
    }
    at += kImageBlock;
  }
  return true;
}

// True when the number line of paragraph n stands at `at`.
bool IsNumberLine(std::string_view bytes, std::size_t at, std::int64_t n) {
  // The byte after the digits must be an LF, or paragraph 1 would be found at the line "12". The
  // sizes are compared with > so that this byte can be read; `at` may equal the size but not
  // exceed it.
  const std::string digits = NumberText(n);
  return bytes.size() - at > digits.size() && bytes.substr(at, digits.size()) == digits &&
         bytes[at + digits.size()] == '\n';
}

// A paragraph that passed the table check. Its start is that of its pictures when it has some, so
// the next start is also where it ends.
struct Found {
  std::int64_t number;
  std::size_t start;  // its entry
};

// Fills p from the bytes between start and end. p.number must be set before: with 0, the
// introduction, there is no number line to step over.
void ReadParagraph(std::string_view bytes, std::size_t start, std::size_t end, std::int64_t npar,
                   const std::vector<bool>& exists, bool isLast, BookParagraph& p) {
  std::size_t at = start;
  if (p.number > 0) {
    SkipImageBlocks(bytes, at, end, &p.pictures);
    at += NumberText(p.number).size() + 1;
  }
  std::string_view text = bytes.substr(at, end - at);
  // The book's end is an empty line of its own, not the last paragraph's.
  if (isLast && text.size() >= 2 && text.substr(text.size() - 2) == "\n\n") text.remove_suffix(1);
  // An LF ends a line rather than parting two: a, LF, LF, b, LF gives "a", an empty line and "b",
  // and no fourth line. The marks are read before the line is added, while lines.size() is still
  // its index.
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    const std::string_view line = text.substr(0, lf);
    ReadMarksOfLine(line, p.lines.size(), npar, exists, p);
    p.lines.emplace_back(line);
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
}

}  // namespace

std::vector<std::int64_t> BookParagraph::DistinctTargets() const {
  std::vector<std::int64_t> targets;
  std::unordered_set<std::int64_t> seen;
  for (const BookLink& link : links) {
    // insert() reports true only for a number not seen before: targets 5, 3, 5 give 5, 3.
    if (seen.insert(link.target).second) targets.push_back(link.target);
  }
  return targets;
}

void ReadMarksOfLine(std::string_view text, std::size_t line, std::int64_t npar, const std::vector<bool>& exists,
                     BookParagraph& p) {
  // Only a "^" in the first column makes a fight. The loop below still goes over the same line, so
  // links and luck marks in it count too.
  if (!text.empty() && text[0] == '^') {
    const FightLine fight = ReadFightLine(text);
    p.fights.push_back({std::string(fight.enemy), fight.skill, fight.stamina, line});
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') p.luckMarks.push_back({line, i});
    if (text[i] != '>' || i + 1 >= text.size() || !IsDigit(text[i + 1])) continue;
    std::size_t j = i + 1;
    std::int64_t target = 0;
    while (j < text.size() && IsDigit(text[j])) {
      // Only the first nine digits enter the number, so it cannot overflow; a longer run is still
      // stepped over whole and is listed in otherNumbers as -1.
      if (j - i <= kMaxNumberDigits) target = target * 10 + (text[j] - '0');
      ++j;
    }
    // A caller may bring an `exists` shorter than npar + 1, hence the look at its size before the
    // lookup.
    const bool named = j - i - 1 <= kMaxNumberDigits && target >= 1 && target <= npar &&
                       static_cast<std::size_t>(target) < exists.size() && exists[static_cast<std::size_t>(target)];
    (named ? p.links : p.otherNumbers).push_back({j - i - 1 <= kMaxNumberDigits ? target : -1, {line, i}});
    // Back to the last digit, since the loop's own step then moves past it.
    i = j - 1;
  }
}

BookFileRead ReadBookFile(std::string_view bytes) {
  BookFileRead r;
  if (bytes.empty()) {
    r.error = Error("the file is empty.");
    return r;
  }
  if (bytes.size() < kEntryBytes) {
    r.error = Error("the file is too short to hold its table of paragraphs.");
    return r;
  }
  const std::int64_t tableSize = EntryAt(bytes, 0);
  if (tableSize % 3 != 0 || tableSize < 9) {
    r.error = Error("its first entry (" + NumberText(tableSize) + ") is no size of a table of paragraphs.");
    return r;
  }
  if (static_cast<std::size_t>(tableSize) > bytes.size()) {
    r.error = Error("its table of paragraphs (" + NumberText(tableSize) + " bytes) runs past the end of the file (" +
                    NumberText(static_cast<std::int64_t>(bytes.size())) + " bytes).");
    return r;
  }
  // Entry 0 is the start of the text and so the table's length. 18 bytes are 6 entries, numbers 0
  // to 4 and the closing 0, which gives 18 / 3 - 3 = 3 paragraphs; the least, 9 bytes, gives none.
  const std::int64_t npar = tableSize / 3 - 3;
  const std::int64_t end = EntryAt(bytes, static_cast<std::size_t>(npar + 1));
  if (end != static_cast<std::int64_t>(bytes.size())) {
    r.error = Error("its table says the file ends at byte " + NumberText(end) + ", but it has " +
                    NumberText(static_cast<std::int64_t>(bytes.size())) + " bytes.");
    return r;
  }

  // Which numbers exist: an entry that points at its own number line (after
  // its pictures) is a paragraph; a missing number's entry holds what the
  // table's arithmetic leaves there, the start of the text moved by the
  // pictures before it.  Anything else is a broken table.
  std::vector<Found> found;
  std::vector<bool> exists(static_cast<std::size_t>(npar + 1), false);
  std::size_t last = static_cast<std::size_t>(tableSize);  // the start of the last paragraph found
  std::int64_t pictures = 0;
  for (std::int64_t n = 1; n <= npar; ++n) {
    const std::int64_t value = EntryAt(bytes, static_cast<std::size_t>(n));
    if (value > end) {
      r.error = Error("the entry of paragraph " + NumberText(n) + " (" + NumberText(value) +
                      ") points past the end of the file.");
      return r;
    }
    std::size_t at = static_cast<std::size_t>(value);
    // The first paragraph may start right where the text does, when the introduction is empty;
    // each later one must start beyond the one found before it. A value that fails this is not yet
    // an error, as a missing number's entry points back.
    const bool after = found.empty() ? at >= last : at > last;
    const std::size_t picturesBefore = static_cast<std::size_t>(pictures);
    if (after) {
      const std::size_t blockStart = at;
      if (!SkipImageBlocks(bytes, at, bytes.size(), nullptr)) {
        r.error = Error("the picture of paragraph " + NumberText(n) + " is cut short by the end of the file.");
        return r;
      }
      if (IsNumberLine(bytes, at, n)) {
        pictures += static_cast<std::int64_t>((at - blockStart) / kImageBlock);
        exists[static_cast<std::size_t>(n)] = true;
        found.push_back({n, blockStart});
        last = blockStart;
        continue;
      }
    }
    // With a table of 18 bytes and one picture so far, a missing number must hold 18 + 529 = 547.
    if (value == tableSize + 529 * static_cast<std::int64_t>(picturesBefore)) continue;  // a missing number
    r.error = Error(after ? "the entry of paragraph " + NumberText(n) + " (" + NumberText(value) +
                                ") points at no number line " + NumberText(n) + "."
                          : "the entry of paragraph " + NumberText(n) + " (" + NumberText(value) +
                                ") goes back before the paragraph ahead of it.");
    return r;
  }

  BookFileContents& book = r.book;
  book.npar = npar;
  book.paragraphs.resize(static_cast<std::size_t>(npar + 1));
  for (std::int64_t n = 0; n <= npar; ++n) {
    book.paragraphs[static_cast<std::size_t>(n)].number = n;
    if (n > 0 && !exists[static_cast<std::size_t>(n)]) book.missing.push_back(n);
  }
  const std::size_t fileEnd = bytes.size();
  BookParagraph& intro = book.paragraphs[0];
  intro.exists = true;
  // The introduction runs to the first paragraph found, or to the end of the file when there is
  // none; then it is also the one that gives up the closing empty line.
  ReadParagraph(bytes, static_cast<std::size_t>(tableSize), found.empty() ? fileEnd : found.front().start, npar,
                exists, found.empty(), intro);
  for (std::size_t i = 0; i < found.size(); ++i) {
    BookParagraph& p = book.paragraphs[static_cast<std::size_t>(found[i].number)];
    p.exists = true;
    // Missing numbers are not in `found`, so a paragraph runs up to the next one that exists.
    const bool isLast = i + 1 == found.size();
    ReadParagraph(bytes, found[i].start, isLast ? fileEnd : found[i + 1].start, npar, exists, isLast, p);
  }
  return r;
}

}  // namespace tw
