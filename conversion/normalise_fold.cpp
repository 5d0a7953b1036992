// Stage 1: accents and ligatures folded, byte by byte, through a table of
// what each byte becomes.
#include <algorithm>
#include <array>
#include <cstring>

#include "conversion/normalise.h"
#include "text/ascii_copy.h"
#include "text/byte_words.h"
#include "text/growing_text.h"

namespace tw {
namespace {

// Windows-1252 bytes whose canonical decomposition is a base letter and one
// combining mark: the base letter, or 0 when the byte has none.
constexpr std::array<char, 256> MakeAccentTable() {
  std::array<char, 256> t{};
  auto range = [&t](int from, int to, char base) {
    for (int b = from; b <= to; ++b) t[static_cast<std::size_t>(b)] = base;
  };
  range(192, 197, 'A');
  range(224, 229, 'a');
  range(199, 199, 'C');
  range(231, 231, 'c');
  range(200, 203, 'E');
  range(232, 235, 'e');
  range(204, 207, 'I');
  range(236, 239, 'i');
  range(209, 209, 'N');
  range(241, 241, 'n');
  range(210, 214, 'O');
  range(242, 246, 'o');
  range(217, 220, 'U');
  range(249, 252, 'u');
  range(221, 221, 'Y');
  range(159, 159, 'Y');
  range(253, 253, 'y');
  range(255, 255, 'y');
  range(138, 138, 'S');
  range(154, 154, 's');
  range(142, 142, 'Z');
  range(158, 158, 'z');
  return t;
}

constexpr std::array<char, 256> kAccentBase = MakeAccentTable();

// The ligatures and their two letters.
constexpr std::array<char, 4> kLigatures = {'\xC6', '\xE6', '\x8C', '\x9C'};
constexpr const char* kLigatureLetters[] = {"AE", "ae", "OE", "oe"};

// No ligature has an accent, so with both switches on every ligature still
// becomes two letters, and counting them gives the folded text's size.
static_assert(kAccentBase[0xC6] == 0 && kAccentBase[0xE6] == 0 && kAccentBase[0x8C] == 0 && kAccentBase[0x9C] == 0);

// What one byte becomes: one or two bytes.
struct Folded {
  char bytes[2] = {};
  std::size_t width = 1;
};

std::array<Folded, 256> FoldTable(bool removeAccents, bool decomposeLigatures) {
  std::array<Folded, 256> table{};
  for (std::size_t b = 0; b < 256; ++b) {
    table[b].bytes[0] = static_cast<char>(b);
    if (removeAccents && kAccentBase[b] != 0) table[b].bytes[0] = kAccentBase[b];
  }
  if (decomposeLigatures) {
    for (std::size_t k = 0; k < kLigatures.size(); ++k) {
      Folded& folded = table[static_cast<unsigned char>(kLigatures[k])];
      std::memcpy(folded.bytes, kLigatureLetters[k], 2);
      folded.width = 2;
    }
  }
  return table;
}

}  // namespace

std::string FoldCharacters(std::string_view text, bool removeAccents, bool decomposeLigatures,
                           ProgressReporter* progress) {
  const std::array<Folded, 256> table = FoldTable(removeAccents, decomposeLigatures);
  const std::size_t length = text.size();
  std::size_t size = length;
  if (decomposeLigatures) {
    for (std::uint64_t count : CountEachByteWide(text, kLigatures)) size += count;
  }
  // Written in pieces of input of at most kPiece bytes, each with room for
  // twice its size.
  constexpr std::size_t kPiece = GrowingText::kPiece;
  GrowingText out(size);
  char* base = out.Room(0, 0);
  std::size_t written = 0;
  std::uint64_t nextCheck = 0;
  for (std::size_t i = 0; i < length;) {
    // Bytes up to the next progress check go without one.
    const std::size_t checkStop =
        progress ? std::min<std::uint64_t>(std::max<std::uint64_t>(nextCheck, i), length - 1) + 1 : length;
    const std::size_t stop = std::min(checkStop, i + kPiece);
    const std::size_t need = std::min(2 * (stop - i), size - written);
    if (out.size() - written < need) base = out.Room(written, need);
    while (i < stop) {
      // Bytes below 128 never fold.
      const std::size_t plain = CopyAscii(text.substr(i, stop - i), base + written);
      written += plain;
      i += plain;
      if (i == stop) break;
      const Folded& folded = table[static_cast<unsigned char>(text[i++])];
      base[written++] = folded.bytes[0];
      if (folded.width == 2) base[written++] = folded.bytes[1];
    }
    if (progress && i == checkStop && i - 1 >= nextCheck) {
      ReportProgress(*progress, i - 1, length);
      nextCheck = NextProgressCheck(*progress, length);
    }
  }
  return out.Take(written);
}

}  // namespace tw
