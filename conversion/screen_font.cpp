/*
 * Holds a tiny pixel font for the 256 byte values of Windows-1252 and hands out one glyph per
 * character. Most shapes are written out as strings of "#" and "."; accented letters are composed
 * from a base letter and an accent row, so they follow any change to the base drawing. The whole
 * font is built once, on the first request, in a fixed order: a box for the upper half, then the
 * drawings over it, then the accented letters, which copy glyphs already in place. Later requests
 * only look up the finished table.
 */
#include "conversion/screen_font.h"

#include <string_view>

namespace tw {
namespace {

// Each glyph is drawn as six rows of three pixels, "#" dark, top row first.
struct Drawn {
  // Used directly as the index into the font; if a code stood twice in the table, the later
  // drawing would win.
  unsigned char code;
  std::string_view rows;  // 18 characters
};

// The printable ASCII characters, then the other drawn Windows-1252 ones.
// Capitals and digits use rows 0-4; small letters keep row 0 free (for the
// accents) and use row 5 for descenders.
constexpr Drawn kDrawn[] = {
    {' ', ".................."},
    {'!', ".#..#..#.....#...."},
    {'"', "#.##.#............"},
    {'#', "#.####.####.#.#..."},
    {'$', ".###..###..###...."},
    {'%', "#.#..#.#.#..#.#..."},
    {'&', ".#.#.#.#.#.#.##..."},
    {'\'', ".#..#............."},
    {'(', "..#.#..#..#...#..."},
    {')', "#...#..#..#.#....."},
    {'*', "...#.#.#.#.#......"},
    {'+', "....#.###.#......."},
    {',', ".............#.#.."},
    {'-', "......###........."},
    {'.', "............#....."},
    {'/', "..#..#.#.#..#....."},
    {'0', "####.##.##.####..."},
    {'1', ".#.##..#..#.###..."},
    {'2', "##...#.#.#..###..."},
    {'3', "##...#.#...###...."},
    {'4', "#.##.####..#..#..."},
    {'5', "####..##...###...."},
    {'6', ".###..####.####..."},
    {'7', "###..#.#..#..#...."},
    {'8', "####.#####.####..."},
    {'9', "####.####..###...."},
    {':', "....#.....#......."},
    {';', "....#.....#..#.#.."},
    {'<', "..#.#.#...#...#..."},
    {'=', "...###...###......"},
    {'>', "#...#...#.#.#....."},
    {'?', "##...#.#.....#...."},
    {'@', ".#.#.#####...##..."},
    {'A', ".#.#.#####.##.#..."},
    {'B', "##.#.###.#.###...."},
    {'C', ".###..#..#...##..."},
    {'D', "##.#.##.##.###...."},
    {'E', "####..##.#..###..."},
    {'F', "####..##.#..#....."},
    {'G', ".###..#.##.#.##..."},
    {'H', "#.##.#####.##.#..."},
    {'I', "###.#..#..#.###..."},
    {'J', "..#..#..##.#.#...."},
    {'K', "#.##.###.#.##.#..."},
    {'L', "#..#..#..#..###..."},
    {'M', "#.########.##.#..."},
    {'N', "##.#.##.##.##.#..."},
    {'O', ".#.#.##.##.#.#...."},
    {'P', "##.#.###.#..#....."},
    {'Q', ".#.#.##.####.##..."},
    {'R', "##.#.###.#.##.#..."},
    {'S', ".###...#...###...."},
    {'T', "###.#..#..#..#...."},
    {'U', "#.##.##.##.####..."},
    {'V', "#.##.##.##.#.#...."},
    {'W', "#.##.#######.#...."},
    {'X', "#.##.#.#.#.##.#..."},
    {'Y', "#.##.#.#..#..#...."},
    {'Z', "###..#.#.#..###..."},
    {'[', "##.#..#..#..##...."},
    {'\\', "#..#...#...#..#..."},
    {']', ".##..#..#..#.##..."},
    {'^', ".#.#.#............"},
    {'_', "............###..."},
    {'`', "#...#............."},
    {'a', "...##..###.####..."},
    {'b', "#..##.#.##.###...."},
    {'c', "....###..#...##..."},
    {'d', "..#.###.##.#.##..."},
    {'e', "....#.####...##..."},
    {'f', "..#.#.###.#..#...."},
    {'g', "....###.#.##..###."},
    {'h', "#..##.#.##.##.#..."},
    {'i', ".#....##..#.###..."},
    {'j', "..#.....#..##.#.#."},
    {'k', "#..#.###.##.#.#..."},
    {'l', "##..#..#..#.###..."},
    {'m', "...#######.##.#..."},
    {'n', "...##.#.##.##.#..."},
    {'o', "....#.#.##.#.#...."},
    {'p', "...##.#.##.###.#.."},
    {'q', "....###.##.#.##..#"},
    {'r', "....###..#..#....."},
    {'s', "....###....###...."},
    {'t', ".#.###.#..#...#..."},
    {'u', "...#.##.##.#.##..."},
    {'v', "...#.##.##.#.#...."},
    {'w', "...#.##.#######..."},
    {'x', "...#.#.#..#.#.#..."},
    {'y', "...#.##.#.##..###."},
    {'z', "...###..#.#.###..."},
    {'{', "..#.#.##..#...#..."},
    {'|', ".#..#..#..#..#...."},
    {'}', "#...#..##.#.#....."},
    {'~', "....####.........."},
    {0x80, ".######..###.##..."},
    {0x82, ".........#..#.#..."},
    {0x83, "..#.#.###.#.#....."},
    {0x84, ".........#.##.#..."},
    {0x85, "............#.#..."},
    {0x86, ".#.###.#..#..#...."},
    {0x87, ".#.###.#.###.#...."},
    {0x88, ".#.#.#............"},
    {0x89, "#.#..#.#.#..###..."},
    {0x8B, ".....#.#...#......"},
    {0x8C, "#####.####.####..."},
    {0x91, ".#.#.............."},
    {0x92, ".#...#............"},
    {0x93, "#.##.#............"},
    {0x94, "#.##.#............"},
    {0x95, "....#.###.#......."},
    {0x96, "......###........."},
    {0x97, "......###........."},
    {0x98, ".####............."},
    {0x99, "###.#............."},
    {0x9B, "...#...#.#........"},
    {0x9C, "...#####.##.###..."},
    {0xA0, ".................."},
    {0xA1, ".#.....#..#..#...."},
    {0xA2, ".#.####..###.#...."},
    {0xA3, ".##.#.###.#.###..."},
    {0xA4, "...#.#.#.#.#......"},
    {0xA5, "#.#.#.###.#..#...."},
    {0xA6, ".#..#.....#..#...."},
    {0xA7, ".##.#.#.#.#.##...."},
    {0xA8, "#.#..............."},
    {0xA9, "####..#..###......"},
    {0xAA, "##..####.###......"},
    {0xAB, ".....#.#...#......"},
    {0xAC, "...###..#........."},
    {0xAD, "......###........."},
    {0xAE, "#####.#.####......"},
    {0xAF, "###..............."},
    {0xB0, ".#.#.#.#.........."},
    {0xB1, ".#.###.#....###..."},
    {0xB2, "##..#.###........."},
    {0xB3, "###.#####........."},
    {0xB4, "..#.#............."},
    {0xB5, "...#.##.##.####..."},
    {0xB6, "######.##.##.##..."},
    {0xB7, ".......#.........."},
    {0xB8, ".............#.##."},
    {0xB9, ".#.##..#.........."},
    {0xBA, ".#.#.#.#.###......"},
    {0xBB, "...#...#.#........"},
    {0xBC, "#..#....##.####..."},
    {0xBD, "#..#..##...#.##..."},
    {0xBE, "##..#.##.#.####..."},
    {0xBF, ".#.....#.#...##..."},
    {0xC6, ".####.####.##.#..."},
    {0xC7, ".###..#...##.#.##."},
    {0xD0, "##.#.####.####...."},
    {0xD7, "...#.#.#.#.#......"},
    {0xD8, ".###.#####.###...."},
    {0xDE, "#..##.#.###.#....."},
    {0xDF, ".#.#.###.#.###.#.."},
    {0xE6, "...###.####.###..."},
    {0xE7, "....###..#...##.#."},
    {0xF0, ".##.#..###.#.#...."},
    {0xF7, ".#.....###.....#.."},
    {0xF8, "....#####.###....."},
    {0xFE, "#..##.#.##.###.#.."},
};

// Runs during compilation, so a drawing of 17 or 19 characters stops the build instead of shifting
// its rows or leaving one short at run time. It checks only the length: any character other than
// "#" counts as a light pixel.
constexpr bool AllDrawnWhole() {
  for (const Drawn& d : kDrawn) {
    if (d.rows.size() != 3 * kGlyphHeight) return false;
  }
  return true;
}
static_assert(AllDrawnWhole(), "every drawing has six rows of three pixels");

// A new accent also needs its row in AccentRow, or its letters get an empty top row.
enum class Accent { Grave, Acute, Circumflex, Tilde, Diaeresis, Ring, Caron };

// The accent's row: above a small letter in its free row 0; a capital is
// moved down a row to make room.
constexpr std::string_view AccentRow(Accent accent) {
  // Three pixels cannot tell a circumflex from a caron, so both give the same row.
  switch (accent) {
    case Accent::Grave: return "#..";
    case Accent::Acute: return "..#";
    case Accent::Circumflex: return ".#.";
    case Accent::Tilde: return "##.";
    case Accent::Diaeresis: return "#.#";
    case Accent::Ring: return "###";
    case Accent::Caron: return ".#.";
  }
  // Reached only by a value outside the enumeration; it gives a blank row.
  return "...";
}

// A letter made by putting an accent row on top of the drawn glyph of `base`. Only the top row can
// carry the mark, so a letter changed elsewhere, such as 0xC7 with its cedilla, has a full drawing
// in kDrawn instead.
struct Accented {
  unsigned char code;
  unsigned char base;
  Accent accent;
};

// Every base here must have its own drawing in kDrawn, since an accented letter is never used as
// the base of another. No code stands in both tables; if one did, the accented form would replace
// the drawing.
constexpr Accented kAccented[] = {
    {0x8A, 'S', Accent::Caron},      {0x8E, 'Z', Accent::Caron},      {0x9A, 's', Accent::Caron},
    {0x9E, 'z', Accent::Caron},      {0x9F, 'Y', Accent::Diaeresis},  {0xC0, 'A', Accent::Grave},
    {0xC1, 'A', Accent::Acute},      {0xC2, 'A', Accent::Circumflex}, {0xC3, 'A', Accent::Tilde},
    {0xC4, 'A', Accent::Diaeresis},  {0xC5, 'A', Accent::Ring},       {0xC8, 'E', Accent::Grave},
    {0xC9, 'E', Accent::Acute},      {0xCA, 'E', Accent::Circumflex}, {0xCB, 'E', Accent::Diaeresis},
    {0xCC, 'I', Accent::Grave},      {0xCD, 'I', Accent::Acute},      {0xCE, 'I', Accent::Circumflex},
    {0xCF, 'I', Accent::Diaeresis},  {0xD1, 'N', Accent::Tilde},      {0xD2, 'O', Accent::Grave},
    {0xD3, 'O', Accent::Acute},      {0xD4, 'O', Accent::Circumflex}, {0xD5, 'O', Accent::Tilde},
    {0xD6, 'O', Accent::Diaeresis},  {0xD9, 'U', Accent::Grave},      {0xDA, 'U', Accent::Acute},
    {0xDB, 'U', Accent::Circumflex}, {0xDC, 'U', Accent::Diaeresis},  {0xDD, 'Y', Accent::Acute},
    {0xE0, 'a', Accent::Grave},      {0xE1, 'a', Accent::Acute},      {0xE2, 'a', Accent::Circumflex},
    {0xE3, 'a', Accent::Tilde},      {0xE4, 'a', Accent::Diaeresis},  {0xE5, 'a', Accent::Ring},
    {0xE8, 'e', Accent::Grave},      {0xE9, 'e', Accent::Acute},      {0xEA, 'e', Accent::Circumflex},
    {0xEB, 'e', Accent::Diaeresis},  {0xEC, 'i', Accent::Grave},      {0xED, 'i', Accent::Acute},
    {0xEE, 'i', Accent::Circumflex}, {0xEF, 'i', Accent::Diaeresis},  {0xF1, 'n', Accent::Tilde},
    {0xF2, 'o', Accent::Grave},      {0xF3, 'o', Accent::Acute},      {0xF4, 'o', Accent::Circumflex},
    {0xF5, 'o', Accent::Tilde},      {0xF6, 'o', Accent::Diaeresis},  {0xF9, 'u', Accent::Grave},
    {0xFA, 'u', Accent::Acute},      {0xFB, 'u', Accent::Circumflex}, {0xFC, 'u', Accent::Diaeresis},
    {0xFD, 'y', Accent::Acute},      {0xFF, 'y', Accent::Diaeresis},
};

// Packs a row into bits 3 to 1, the leftmost pixel highest, and leaves bit 0 clear. So "#.#" gives
// 8 + 2 = 10 and "###" gives 8 + 4 + 2 = 14. A row shorter than three characters leaves its
// missing pixels light.
std::uint8_t RowBits(std::string_view row) {
  std::uint8_t bits = 0;
  for (std::size_t x = 0; x < 3 && x < row.size(); ++x) {
    if (row[x] == '#') bits |= static_cast<std::uint8_t>(0x8 >> x);
  }
  return bits;
}

// Cuts the string into threes, one for each row from the top. The drawing of 'A' becomes 4, 10,
// 14, 10, 10, 0. The string must be whole: substr throws when a row would start past its end.
Glyph GlyphOfDrawing(std::string_view rows) {
  Glyph glyph{};
  for (std::size_t y = 0; y < kGlyphHeight; ++y) glyph[y] = RowBits(rows.substr(3 * y, 3));
  return glyph;
}

// Tests ASCII only, which is enough because it is asked about base letters, never about accented
// codes.
bool IsCapital(unsigned char c) { return c >= 'A' && c <= 'Z'; }

using Font = std::array<Glyph, 256>;

// The three passes depend on their order: the box must come first or it would wipe out drawings,
// and the accented letters last because they copy their bases from the font. Codes below 0x20 and
// 0x7F get neither box nor drawing and stay blank from the zeroed array.
Font MakeFont() {
  Font font{};
  const Glyph box = GlyphOfDrawing("####.##.##.#######");
  // The counter is an int because an unsigned char could never reach 0x100 and the loop would not
  // end. After the later passes the box remains only at 0x81, 0x8D, 0x8F, 0x90 and 0x9D.
  for (int c = 0x80; c < 0x100; ++c) font[static_cast<std::size_t>(c)] = box;  // until drawn below
  for (const Drawn& d : kDrawn) font[d.code] = GlyphOfDrawing(d.rows);
  for (const Accented& a : kAccented) {
    // A copy, so the changes below leave the plain letter as it was.
    Glyph glyph = font[a.base];
    if (IsCapital(a.base)) {
      // Goes from the bottom up so that each row is read before it is overwritten; from the top
      // down, row 0 would spread over the whole glyph. The old bottom row is lost, which costs
      // nothing because the capitals used as bases leave it empty. For 0xC0 the rows of 'A' become
      // 4, 4, 10, 14, 10, 10, and the accent then turns the first into 8.
      for (std::size_t y = kGlyphHeight - 1; y > 0; --y) glyph[y] = glyph[y - 1];
    }
    // Replaces the row rather than adding to it. This clears the copy of the top row that the
    // shift left in a capital, and it removes the dot of 'i', so 0xED shows the acute alone.
    glyph[0] = RowBits(AccentRow(a.accent));
    font[a.code] = glyph;
  }
  return font;
}

}  // namespace

// The local static is built by the first call, and the language makes that initialisation happen
// once even when several threads arrive together. Afterwards the table is only read. The parameter
// type keeps the index within the 256 entries, and a negative plain char passed in converts to its
// code from 0x80 up.
Glyph GlyphOf(unsigned char c) {
  static const Font font = MakeFont();
  return font[c];
}

}  // namespace tw
