// Synthetic raw gamebooks for the benchmarks: one realistic book and books
// shaped to push one stage of the conversion to its worst case.
//
// Every book is Windows-1252 text with CR LF line ends, as a word processor
// saves it, and is a pure function of its shape and size: the same call
// gives the same bytes on every machine, so timings can be compared between
// runs.  The size is a target; a book stops at the first line or paragraph
// boundary at or after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw::bench {

enum class BookShape {
  kRealistic,          // numbered paragraphs, prose, "turn to N", fights, luck, typography, accents, pictures
  kFightLines,         // every line an enemy "GOBLIN SKILL 7 STAMINA 9"
  kLuckDense,          // the passphrase in every letter case, over and over
  kEnemyTables,        // "SKILL STAMINA" headers, each followed by up to 100 000 rows
  kSingleLineWords,    // the whole book one line of words between single blanks
  kSingleLineUnbroken, // the whole book one line without a blank
  kBlankRuns,          // long runs of blanks, tabs, no-break spaces, CR LF and blank-only lines
  kDenseRedirections,  // "to 1 to 2 to 3 ..." and "to1to2" everywhere
  kSparseParagraphs,   // only the odd paragraph numbers present
  kHyphenatedWords,    // "SK-ILL", "STAMI-NA", "SKILLSTAMINA", "SKILL :" to repair
  kDigitsEverywhere,   // numbers on every line, digit-only lines that look like paragraph numbers
  kShortLines,         // lines of one byte, most of them a digit: a number line each
  kCounting,           // every line a paragraph number, counting up: the most paragraphs a book can have
};

struct BookShapeInfo {
  BookShape shape;
  std::string_view name;         // short, for labels and filters
  std::string_view description;
  int maxEmptyLines;             // the setting the case converts with
};

// Every shape, the realistic book first.
const std::vector<BookShapeInfo>& BookShapes();
const BookShapeInfo& ShapeInfo(BookShape shape);

struct GeneratedBook {
  std::string text;                   // the raw book, Windows-1252, CR LF line ends
  std::vector<std::int64_t> pictures; // paragraphs that have a bitmap beside the book
};

GeneratedBook GenerateBook(BookShape shape, std::size_t targetBytes);

// A book of `paragraphs` paragraphs for the map and the playtest: each leads
// to one to three others, mostly further on; every seventh holds a fight,
// every eleventh a luck test, every fortieth ends.  A `playable` book's luck
// tests lead on both ways, and its paragraph 1 only leads on, so that no play
// is trapped at the start.
std::string GenerateLinkedBook(int paragraphs, bool playable);

// A valid 84 x 48 monochrome Windows bitmap (62-byte header, 576 bytes of
// pixels) whose picture depends on `seed`.
std::string BookBitmapBytes(std::uint64_t seed);

}  // namespace tw::bench
