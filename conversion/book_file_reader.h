// A book file (.LDV) read back into its paragraphs: the lines the handheld
// shows, the marks it acts on (">" links, "^" fights, "<" luck) and the
// pictures.  For the screens, the play and the playtest, which work from the
// book file alone, as the handheld does.
//
// ReadBookFile never reads past the end of its bytes and never throws on bad
// input: a file it cannot make sense of gives an error and no book.  It is
// linear in the size of the file and pure; any thread may call it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

inline constexpr std::size_t kPictureBytes = 528;  // 48 rows of 11 bytes, top row first
using BookPicture = std::array<std::uint8_t, kPictureBytes>;

// Where a mark stands: its line in the paragraph and its column there, both 0-based.
struct MarkPlace {
  std::size_t line = 0;
  std::size_t column = 0;
};

// A ">" followed by digits; `place` is that of the ">".
struct BookLink {
  std::int64_t target = 0;
  MarkPlace place;
};

// A "^" line: the enemy and its scores as the line writes them.
struct BookFight {
  std::string name;  // Windows-1252
  std::int64_t skill = 0;
  std::int64_t stamina = 0;
  std::size_t line = 0;
};

struct BookParagraph {
  std::int64_t number = 0;
  bool exists = false;                 // false for a number missing from the book
  std::vector<std::string> lines;      // Windows-1252, without the number line and without LFs
  std::vector<BookLink> links;         // in the text's order, to paragraphs that exist; a repeat is kept
  std::vector<BookLink> otherNumbers;  // marked numbers that name no paragraph of the book (0, > NPAR, missing)
  std::vector<BookFight> fights;       // in the text's order
  std::vector<MarkPlace> luckMarks;    // every "<", in order
  std::vector<BookPicture> pictures;   // its image blocks, in the file's order

  bool HasLuck() const { return !luckMarks.empty(); }
  // The link targets without repeats, in the order they first appear.
  std::vector<std::int64_t> DistinctTargets() const;
};

struct BookFileContents {
  std::int64_t npar = 0;
  std::vector<BookParagraph> paragraphs;  // indexed 0 (the introduction) .. npar
  std::vector<std::int64_t> missing;      // the numbers 1 .. npar that the book lacks, in order
};

struct BookFileRead {
  std::string error;  // UTF-8, one sentence starting "not a book file: "; empty when read
  BookFileContents book;
  bool ok() const { return error.empty(); }
};

BookFileRead ReadBookFile(std::string_view ldvBytes);

// The fight, links and luck of one line, as ReadBookFile finds them; for a
// caller that holds lines of its own.  `line` is the index given to the places.
void ReadMarksOfLine(std::string_view text, std::size_t line, std::int64_t npar,
                     const std::vector<bool>& exists, BookParagraph& paragraph);

}  // namespace tw
