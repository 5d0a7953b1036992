/*
 * Produces synthetic gamebooks as Windows-1252 text, each shape loading the conversion with one
 * kind of input, and small bitmaps to go with them. GenerateBook seeds an Rng from the shape and
 * hands it to that shape's generator, which appends to GeneratedBook::text until the target size
 * is reached, so a book may run over by its last unit. The Append helpers share the output string
 * and the Rng by reference, which makes the order of draws part of the result: one draw more or
 * less changes the text that follows. GenerateLinkedBook stands apart, with its own generator and
 * a size given in paragraphs.
 */
#include "bench/book_generators.h"

#include <algorithm>
#include <span>

#include "text/text.h"

namespace tw::bench {
namespace {

// SplitMix64: tiny, fast and the same everywhere (the standard distributions
// are not), so a book's bytes never depend on the library.
struct Rng {
  // The whole memory of the generator: equal states give equal sequences. It is passed on by
  // reference, since a copy would repeat the same draws in caller and callee.
  std::uint64_t state;

  std::uint64_t Next() {
    // Unsigned arithmetic wraps at 2^64, which the method relies on. Only the sum is kept in
    // `state`; the mixing below works on the copy `z`.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0 .. n - 1
  std::uint64_t Below(std::uint64_t n) { return n == 0 ? 0 : Next() % n; }
  // lo .. hi
  std::int64_t Between(std::int64_t lo, std::int64_t hi) {
    // The 1 added makes `hi` itself reachable: Between(3, 12) draws Below(10), 0 to 9, and returns
    // 3 to 12. `hi` must not be less than `lo`.
    return lo + static_cast<std::int64_t>(Below(static_cast<std::uint64_t>(hi - lo + 1)));
  }
  // Percent(4) is true for the draws 0 to 3 out of 0 to 99; it uses up one draw whatever the
  // answer.
  bool Percent(int p) { return Below(100) < static_cast<std::uint64_t>(p); }
  template <typename T>
  const T& Pick(std::span<const T> items) {
    // The list must not be empty, as Below(0) returns 0 and there would be no item 0.
    return items[Below(items.size())];
  }
};

// Windows-1252 bytes are written as separate literals ("caf" "\xE9") so that a
// following letter is never read as a further hex digit.
constexpr std::string_view kWords[] = {
    "the",   "a",      "you",    "your",     "of",      "and",    "to",      "in",     "it",        "is",
    "dark",  "old",    "stone",  "door",     "corridor", "torch", "shadow",  "wind",   "cold",      "long",
    "walk",  "along",  "under",  "over",     "quietly", "ahead",  "behind",  "left",   "right",     "wall",
    "sword", "shield", "pack",   "gold",     "pieces",  "key",    "lantern", "stairs", "cellar",    "tower",
    "hear",  "see",    "feel",   "smell",    "strange", "noise",  "from",    "beyond", "narrow",    "passage",
    "you" "\x92" "re", "can" "\x92" "t", "it" "\x92" "s", "don" "\x92" "t", "there", "here", "then", "slowly",
    "guard", "castle", "forest", "river",    "bridge",  "village", "merchant", "wizard", "ancient", "rune",
    "map",   "rope",
};

// Words with letters outside ASCII, accents and ligatures among them; AppendWord takes about 4 in
// 100 words from here.
constexpr std::string_view kAccentedWords[] = {
    "caf" "\xE9",        "na" "\xEF" "ve",       "fa" "\xE7" "ade",  "r" "\xF4" "le",       "\xE9" "lan",
    "c" "\x9C" "ur",     "\xC6" "ther",          "se" "\xF1" "or",   "Zo" "\xEB",           "d" "\xE9" "j" "\xE0",
    "Fran" "\xE7" "ois", "\xC9" "lodie",         "gar" "\xE7" "on",  "M" "\xFC" "ller",     "\x8A" "koda",
    "ma" "\xF1" "ana",   "\xD8" "resund",        "stra" "\xDF" "e",  "\x9C" "uvre",         "\xC0" " la carte",
};

// Names may contain blanks, lower-case letters and an accented capital. "SEA SERPENT 8 9" is
// therefore four words but only three fields.
constexpr std::string_view kEnemies[] = {
    "GOBLIN",      "ORC",         "CAVE TROLL",   "SKELETON",   "GIANT RAT", "BANDIT",     "Second ORC",
    "First GOBLIN", "WEREWOLF",   "SEA SERPENT",  "D" "\xC9" "MON", "HOBGOBLIN", "MARSH GHOUL", "Third BANDIT",
};

// The full stop is listed three times to be drawn half the time. Each entry must end in a blank,
// because AppendSentence cuts off the last character to put a closing quote before it.
constexpr std::string_view kSentenceEnds[] = {". ", ". ", ". ", "! ", "? ", "\x85" " "};

constexpr std::string_view kCrLf = "\r\n";

std::string Capitalised(std::string_view word) {
  std::string out(word);
  // Only a to z are raised; a word that starts with an accented letter is left as it is.
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

void AppendNumber(std::string& out, std::int64_t n) { out += NumberText(n); }

void AppendNumberLine(std::string& out, std::int64_t n) {
  AppendNumber(out, n);
  out += kCrLf;
}

void AppendWord(std::string& out, Rng& rng) {
  if (rng.Percent(4)) {
    out += rng.Pick(std::span<const std::string_view>(kAccentedWords));
  } else {
    out += rng.Pick(std::span<const std::string_view>(kWords));
  }
}

// One sentence and a blank; sometimes in typographic quotes or guillemets
// with no-break spaces inside.
void AppendSentence(std::string& out, Rng& rng) {
  // One draw decides both ends of the sentence: 0 gives typographic quotes, 1 guillemets, and the
  // other 18 values none. It is kept in a variable so that the closing mark matches the opening
  // one.
  int quote = static_cast<int>(rng.Below(20));
  if (quote == 0) out += "\x93";
  if (quote == 1) out += "\xAB" "\xA0";
  std::int64_t words = rng.Between(6, 18);
  for (std::int64_t i = 0; i < words; ++i) {
    if (i == 0) {
      // The first word is built apart from `out`, so that the capital goes to its first letter and
      // not to a quote mark already written.
      std::string first;
      AppendWord(first, rng);
      out += Capitalised(first);
    } else {
      out += rng.Percent(8) ? ", " : " ";
      if (rng.Percent(2)) out += "\x96" " ";  // en dash
      AppendWord(out, rng);
    }
  }
  std::string_view end = rng.Pick(std::span<const std::string_view>(kSentenceEnds));
  out += end.substr(0, end.size() - 1);
  if (quote == 0) out += "\x94";
  if (quote == 1) out += "\xA0" "\xBB";
  out += ' ';
}

// A prose line as word processors save a paragraph: one long line.
void AppendProseLine(std::string& out, Rng& rng, std::int64_t sentences) {
  if (rng.Percent(5)) out += '\t';
  for (std::int64_t i = 0; i < sentences; ++i) AppendSentence(out, rng);
  // Takes off the blank that AppendSentence leaves at the end. This needs at least one sentence;
  // with none it would remove the last byte of the text before.
  out.pop_back();
  out += kCrLf;
}

std::string_view EnemyName(Rng& rng) { return rng.Pick(std::span<const std::string_view>(kEnemies)); }

void AppendOneLineFight(std::string& out, Rng& rng) {
  std::string_view name = EnemyName(rng);
  std::int64_t skill = rng.Between(3, 12), stamina = rng.Between(2, 24);
  // Four layouts of the same fight: plain, with colons, with wide gaps, a tab and a blank at the
  // end, and with a colon that touches the number instead of the word. SKILL and STAMINA have to
  // stay the words set in BenchSettings.
  switch (rng.Below(4)) {
    case 0:
      out += std::string(name) + " SKILL " + NumberText(skill) + " STAMINA " + NumberText(stamina);
      break;
    case 1:
      out += std::string(name) + " SKILL: " + NumberText(skill) + " STAMINA: " + NumberText(stamina);
      break;
    case 2:
      out += std::string(name) + "  SKILL  " + NumberText(skill) + "\tSTAMINA  " + NumberText(stamina) + " ";
      break;
    default:
      out += std::string(name) + " SKILL " + NumberText(skill) + " STAMINA :" + NumberText(stamina);
      break;
  }
  out += kCrLf;
}

// Sends the reader on: "turn to N" in one of the usual phrasings.
void AppendChoice(std::string& out, Rng& rng, std::int64_t highest, std::int64_t step) {
  // Yields only numbers that can exist. With `step` 2 and `highest` 3156, Below(1578) gives 0 to
  // 1577 and the target is an odd number from 1 to 3155. `highest` must be at least `step`.
  auto target = [&] { return NumberText(1 + step * static_cast<std::int64_t>(rng.Below(highest / step))); };
  switch (rng.Below(3)) {
    case 0:
      out += "If you wish to open the door, turn to " + target() + ". If you would rather go back, turn to " +
             target() + ".";
      break;
    case 1:
      out += "Turn to " + target() + ".";
      break;
    default:
      out += "Will you fight (turn to " + target() + ") or flee (turn to " + target() + ")?";
      break;
  }
  out += kCrLf;
}

// One paragraph of the realistic book: its number line, prose, perhaps an
// event, the choices, and an empty line.  `step` is 2 when only odd numbers exist.
void AppendRealisticParagraph(std::string& out, Rng& rng, std::int64_t n, std::int64_t highest, std::int64_t step) {
  AppendNumberLine(out, n);
  std::int64_t lines = rng.Between(1, 3);
  for (std::int64_t i = 0; i < lines; ++i) {
    AppendProseLine(out, rng, rng.Between(2, 6));
    out += kCrLf;
  }
  // One draw shares out the events: 0 to 11 a fight, 12 to 15 an enemy table, 16 to 25 a luck
  // test, 26 to 28 a sentence with hyphenated words. The other 71 values add nothing. The limits
  // are running sums, so widening one event narrows the next unless the later limits move too.
  std::uint64_t event = rng.Below(100);
  if (event < 12) {
    AppendOneLineFight(out, rng);
    out += "If you win, turn to " + NumberText(1 + step * static_cast<std::int64_t>(rng.Below(highest / step))) +
           "." + std::string(kCrLf);
  } else if (event < 16) {
    out += "SKILL STAMINA\r\n";
    std::int64_t rows = rng.Between(2, 4);
    for (std::int64_t r = 0; r < rows; ++r) {
      out += std::string(EnemyName(rng)) + " " + NumberText(rng.Between(3, 12)) + " " +
             NumberText(rng.Between(2, 24)) + std::string(kCrLf);
    }
    // The empty line closes the table before the choices follow.
    out += kCrLf;
  } else if (event < 26) {
    out += "Test your Luck. If you are Lucky, turn to " + NumberText(1 + step * static_cast<std::int64_t>(rng.Below(highest / step))) +
           ". If you are Unlucky, turn to " + NumberText(1 + step * static_cast<std::int64_t>(rng.Below(highest / step))) +
           "." + std::string(kCrLf);
  } else if (event < 29) {
    // Contains both detection words, broken by hyphens or followed by a colon, in a sentence that
    // is no fight.
    out += "You lose 1 SKI-LL point and 2 STAMI-NA points; your STAMINA : now " + NumberText(rng.Between(1, 20)) +
           "." + std::string(kCrLf);
  }
  // About 3 paragraphs in 100 are endings and send the reader nowhere.
  if (rng.Percent(3)) {
    out += "Your adventure ends here.\r\n";
  } else {
    AppendChoice(out, rng, highest, step);
  }
  out += kCrLf;
}

void AppendIntro(std::string& out, Rng& rng, std::string_view title) {
  out += title;
  out += "\r\n\r\nBACKGROUND\r\n\r\n";
  for (int i = 0; i < 6; ++i) {
    AppendProseLine(out, rng, rng.Between(3, 8));
    out += kCrLf;
  }
  out += "Now turn to 1.\r\n\r\n";
}

// Paragraph counts are estimated from the target so that "turn to N" points
// into the book whatever its size.
std::int64_t EstimatedParagraphs(std::size_t targetBytes, std::size_t bytesPerParagraph) {
  // A target of 1200000 bytes at 760 bytes a paragraph gives 1578. At least 20 are assumed, so
  // that a tiny book still has a range of targets to draw from.
  return std::max<std::int64_t>(20, static_cast<std::int64_t>(targetBytes / bytesPerParagraph));
}

GeneratedBook Realistic(Rng& rng, std::size_t target) {
  GeneratedBook book;
  std::string& out = book.text;
  out.reserve(target + 4096);
  AppendIntro(out, rng, "THE TOWER OF A THOUSAND DOORS");
  // Fixed before the first paragraph is written, while the loop below stops by size; the last
  // number written can therefore differ from this estimate.
  std::int64_t highest = EstimatedParagraphs(target, 760);
  for (std::int64_t n = 1; out.size() < target; ++n) {
    AppendRealisticParagraph(out, rng, n, highest, 1);
    // Picks paragraphs 5, 21, 37 and so on; about 15789 paragraphs in a 12 MB book make some 987
    // pictures. No other shape fills `pictures`, so MakeWorkFolder makes a bitmap folder for this
    // one alone.
    if (n % 16 == 5) book.pictures.push_back(n);
  }
  return book;
}

GeneratedBook SparseParagraphs(Rng& rng, std::size_t target) {
  GeneratedBook book;
  std::string& out = book.text;
  out.reserve(target + 4096);
  AppendIntro(out, rng, "THE BOOK OF ODD NUMBERS");
  // Counting in twos reaches twice as high with the same number of paragraphs: 1578 of them end at
  // number 3155. The 2 here, in the loop and in the last argument must stay the same, or choices
  // would lead to even numbers.
  std::int64_t highest = 2 * EstimatedParagraphs(target, 760);
  for (std::int64_t n = 1; out.size() < target; n += 2) AppendRealisticParagraph(out, rng, n, highest, 2);
  return book;
}

// Lines from `line` until the target, with a paragraph number line every
// `linesPerParagraph` lines.
template <typename LineFn>
GeneratedBook Lines(std::size_t target, std::string_view title, int linesPerParagraph, LineFn line) {
  GeneratedBook book;
  std::string& out = book.text;
  out.reserve(target + 4096);
  out += title;
  out += kCrLf;
  std::int64_t n = 0;
  for (std::int64_t k = 0; out.size() < target; ++k) {
    // With 20 lines per paragraph, the numbers 1, 2 and 3 come before calls 0, 20 and 40. It is
    // the calls of `line` that are counted: one call may write thousands of lines, as in
    // BlankRuns, and has to write its own line end.
    if (k % linesPerParagraph == 0) AppendNumberLine(out, ++n);
    line(out);
  }
  return book;
}

GeneratedBook FightLines(Rng& rng, std::size_t target) {
  return Lines(target, "A BOOK OF FIGHTS", 20, [&](std::string& out) {
    if (rng.Percent(10)) {
      out += "Add 1 point of SKILL and 2 points of STAMINA.\r\n";  // mentions the words, is no fight
    } else {
      AppendOneLineFight(out, rng);
    }
  });
}

GeneratedBook LuckDense(Rng& rng, std::size_t target) {
  // Mixes the phrase in several letter cases with near misses: a word gone on too long, a last
  // word missing, a letter missing, no blanks.
  static constexpr std::string_view kPieces[] = {
      "Test your Luck", "TEST YOUR LUCK", "test your luck", "tEsT yOuR lUcK", "Test your Luck!",
      "test your lucky", "test your",     "Test you Luck",  "testyourluck",
  };
  return Lines(target, "A BOOK OF LUCK", 15, [&](std::string& out) {
    std::int64_t pieces = rng.Between(4, 12);
    for (std::int64_t i = 0; i < pieces; ++i) {
      if (i > 0) out += ". ";
      out += rng.Pick(std::span<const std::string_view>(kPieces));
    }
    out += kCrLf;
  });
}

void AppendTableRow(std::string& out, Rng& rng) {
  std::string name(EnemyName(rng));
  std::string skill = NumberText(rng.Between(1, 12)), stamina = NumberText(rng.Between(1, 24));
  // Half the rows fall to the plain layout; each of the five odd ones gets about one row in ten.
  switch (rng.Below(10)) {
    case 0:
      out += name + "\t" + skill + "\t" + stamina;  // tabs between the fields
      break;
    case 1:
      out += name + "  " + skill + "   " + stamina;  // runs of blanks
      break;
    case 2:
      out += name + " " + skill;  // two fields: stays ordinary text
      break;
    case 3:
      out += name + " 0" + skill + " 0" + stamina;  // scores that the name keeps
      break;
    case 4:
      out += name + " " + skill + " 0";  // a zero score: no fight
      break;
    default:
      out += name + " " + skill + " " + stamina;
      break;
  }
  out += kCrLf;
}

GeneratedBook EnemyTables(Rng& rng, std::size_t target) {
  GeneratedBook book;
  std::string& out = book.text;
  out.reserve(target + 4096);
  out += "A BOOK OF ARMIES\r\n";
  constexpr std::int64_t kRowsPerTable = 100000;
  for (std::int64_t n = 1; out.size() < target; ++n) {
    AppendNumberLine(out, n);
    out += "You face an army.\r\n";
    out += n % 2 ? "SKILL STAMINA\r\n" : "Skill Stamina\r\n";  // the header is compared in capitals
    // The size is tested inside the table as well. Without that, a target of 10000 bytes would
    // still get 100000 rows, and even the shortest row takes 7 bytes.
    for (std::int64_t r = 0; r < kRowsPerTable && out.size() < target; ++r) AppendTableRow(out, rng);
    // Tables 3, 6, 9 and so on have no empty line after them. As the header changes with odd and
    // even numbers, tables 1, 2, 3 and 6 show the four combinations of header and ending.
    if (n % 3) out += kCrLf;  // otherwise the next number line ends the table
  }
  return book;
}

GeneratedBook SingleLineWords(Rng& rng, std::size_t target) {
  GeneratedBook book;
  std::string& out = book.text;
  out.reserve(target + 64);
  // Writes no title, number line or line end, so the text stays one line. The references name
  // paragraphs 1 to 400, although none is opened here.
  while (out.size() < target) {
    if (!out.empty()) out += ' ';
    if (rng.Percent(1)) {
      out += "turn to " + NumberText(rng.Between(1, 400));
    } else {
      AppendWord(out, rng);
    }
  }
  return book;
}

GeneratedBook SingleLineUnbroken(Rng& rng, std::size_t target) {
  GeneratedBook book;
  // One byte is added per round, so this text has exactly the target size and never has to grow.
  book.text.reserve(target);
  while (book.text.size() < target) book.text += static_cast<char>('a' + rng.Below(26));
  return book;
}

// Lines of one byte: the most lines a book can have, nearly all number lines.
GeneratedBook ShortLines(Rng& rng, std::size_t target) {
  GeneratedBook book;
  book.text.reserve(target + 3);
  while (book.text.size() < target) {
    // One line in eight is a letter and the others a digit from 1 to 9. Every round adds 3 bytes
    // with the line end, so 1200000 bytes make 400000 lines; the reserve above leaves room for the
    // last round.
    book.text += rng.Below(8) == 0 ? static_cast<char>('a' + rng.Below(26)) : static_cast<char>('1' + rng.Below(9));
    book.text += "\r\n";
  }
  return book;
}

// Only number lines, 1, 2, 3 ...: every line opens a paragraph, so each
// table kept per paragraph is as large against the book as it can be.
GeneratedBook Counting(std::size_t target) {
  GeneratedBook book;
  book.text.reserve(target + 32);
  // Draws nothing at random, hence no Rng. In 1200000 bytes the count reaches 163889, against the
  // 1578 paragraphs estimated for a realistic book of that size.
  for (std::int64_t n = 1; book.text.size() < target; ++n) AppendNumberLine(book.text, n);
  return book;
}

// Lengths spread over many orders of magnitude: mostly short, some very long.
std::size_t RunLength(Rng& rng, int maxLog2) {
  // Drawing the power of two first makes each order of magnitude equally likely: 10 gives a length
  // from 512 to 1024. A single draw up to 65536 would hardly ever give a short run.
  int bits = static_cast<int>(rng.Between(1, maxLog2));
  return static_cast<std::size_t>(rng.Between(std::int64_t{1} << (bits - 1), std::int64_t{1} << bits));
}

std::string Repeated(std::string_view piece, std::size_t count) {
  std::string out;
  out.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
}

GeneratedBook BlankRuns(Rng& rng, std::size_t target) {
  return Lines(target, "A BOOK OF EMPTINESS", 12, [&](std::string& out) {
    // Each kind of run has its own limit, the second argument of RunLength as a power of two: up
    // to 65536 blanks between two words, but 1024 repeats of the 12-byte mixture in case 7, which
    // is 12288 bytes.
    switch (rng.Below(9)) {
      case 0:
        out += "word" + std::string(RunLength(rng, 16), ' ') + "word\r\n";
        break;
      case 1:
        out += Repeated(kCrLf, RunLength(rng, 12));
        break;
      case 2:
        out += Repeated(" \r\n", RunLength(rng, 10));  // blank-only lines
        break;
      case 3:
        out += "tab" + std::string(RunLength(rng, 12), '\t') + "bed\r\n";
        break;
      case 4:
        out += "no" + std::string(RunLength(rng, 12), '\xA0') + "break\r\n";
        break;
      case 5:
        out += Repeated(" \t\xA0 ", RunLength(rng, 10)) + "\r\n";
        break;
      case 6:
        out += "cr" + std::string(RunLength(rng, 8), '\r') + "\r\n";  // lone CRs stay
        break;
      case 7:
        out += Repeated("\r\n\r\n   \r\n\t\r\n", RunLength(rng, 10));
        break;
      default:
        AppendProseLine(out, rng, rng.Between(1, 3));
        break;
    }
  });
}

GeneratedBook DenseRedirections(Rng& rng, std::size_t target) {
  std::int64_t highest = EstimatedParagraphs(target, 20 * 60);
  std::int64_t next = 1;
  auto number = [&] {
    // Goes round 1 to `highest` and carries on from line to line, so each number is named once
    // before one comes again. It starts at 1, so the first number out is 2. For 1200000 bytes
    // `highest` is 1000.
    next = next % highest + 1;
    return NumberText(next);
  };
  return Lines(target, "A BOOK OF ROADS", 20, [&](std::string& out) {
    std::int64_t count = rng.Between(8, 24);
    // The layout is chosen per line, and `i` separates the opening words from the joining ones.
    // The third layout reads "toto 5 into 6 into 7", with "to" inside longer words.
    switch (rng.Below(4)) {
      case 0:
        for (std::int64_t i = 0; i < count; ++i) out += "to" + number();  // no blank: "to1to2"
        break;
      case 1:
        for (std::int64_t i = 0; i < count; ++i) out += (i ? ", or to " : "Turn to ") + number();
        break;
      case 2:
        for (std::int64_t i = 0; i < count; ++i) out += (i ? " into " : "toto ") + number();
        break;
      default:
        for (std::int64_t i = 0; i < count; ++i) out += (i ? " to " : "to ") + number();
        break;
    }
    out += kCrLf;
  });
}

GeneratedBook HyphenatedWords(Rng& rng, std::size_t target) {
  // SKILL is broken at each of its 4 inner places and STAMINA at each of its 6. The other pieces
  // have a doubled or outer hyphen, run the two words together, add a colon, or contain neither
  // word.
  static constexpr std::string_view kPieces[] = {
      "SK-ILL",   "S-KILL",   "SKI-LL",   "SKIL-L",  "ST-AMINA", "STA-MINA", "STAM-INA", "STAMI-NA", "STAMIN-A",
      "S-TAMINA", "SKILLSTAMINA", "SKILL :", "STAMINA :", "Sk-ill", "SKI--LL", "-SKILL-", "well-known", "-",
  };
  return Lines(target, "A BOOK OF BROKEN WORDS", 20, [&](std::string& out) {
    if (rng.Percent(20)) {
      out += std::string(EnemyName(rng)) + " SK-ILL " + NumberText(rng.Between(1, 12)) + " STAMI-NA " +
             NumberText(rng.Between(1, 24)) + std::string(kCrLf);
      // The fight has written its own line end; going on would add more pieces below it.
      return;
    }
    std::int64_t pieces = rng.Between(6, 16);
    for (std::int64_t i = 0; i < pieces; ++i) {
      if (i > 0) out += ' ';
      if (rng.Percent(70)) {
        out += rng.Pick(std::span<const std::string_view>(kPieces));
      } else {
        AppendWord(out, rng);
      }
    }
    out += kCrLf;
  });
}

GeneratedBook DigitsEverywhere(Rng& rng, std::size_t target) {
  std::int64_t highest = EstimatedParagraphs(target, 20 * 40);
  return Lines(target, "1 2 3 4 5 6 7 8 9 0", 20, [&](std::string& out) {
    switch (rng.Below(5)) {
      case 0:
        // These numbers ignore the count kept by Lines, so they turn up out of order between the
        // real paragraph numbers and may repeat them.
        AppendNumberLine(out, rng.Between(1, highest));  // looks like a paragraph number
        return;
      case 1:
        out += NumberText(rng.Between(1, 12)) + " " + NumberText(rng.Between(1, 24)) + " " +
               NumberText(rng.Between(1, 99)) + std::string(kCrLf);  // looks like a table row
        return;
      default:
        break;
    }
    std::int64_t tokens = rng.Between(6, 20);
    for (std::int64_t i = 0; i < tokens; ++i) {
      if (i > 0) out += ' ';
      // Three of the eight values give a plain number. The others put digits after "to", a leading
      // zero, a minus sign or a letter, or around a full stop, so 7 may appear as "07" and 0 as
      // "00".
      switch (rng.Below(8)) {
        case 0:
          out += "to ";
          AppendNumber(out, rng.Between(1, highest));
          break;
        case 1:
          out += "0";
          AppendNumber(out, rng.Between(0, 999));
          break;
        case 2:
          AppendNumber(out, rng.Between(0, 99));
          out += ".";
          AppendNumber(out, rng.Between(0, 99));
          break;
        case 3:
          out += "-";
          AppendNumber(out, rng.Between(1, 9999));
          break;
        case 4:
          out += "x";
          AppendNumber(out, rng.Between(0, 9));
          out += "y";
          AppendNumber(out, rng.Between(0, 9));
          break;
        default:
          AppendNumber(out, rng.Between(0, 99999));
          break;
      }
    }
    out += kCrLf;
  });
}

void AppendLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  // Writes the lowest byte first: 638 in 4 bytes becomes 7E 02 00 00. `bytes` must not exceed 4,
  // since a 32-bit value cannot be shifted by 32.
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

const std::vector<BookShapeInfo>& BookShapes() {
  // A new shape needs an entry here and a case in GenerateBook. The first entry is also what
  // ShapeInfo returns for a shape it cannot find.
  static const std::vector<BookShapeInfo> kShapes = {
      {BookShape::kRealistic, "realistic", "numbered prose with choices, fights, luck, typography, pictures", 1},
      {BookShape::kFightLines, "fight_lines", "every line an enemy with SKILL and STAMINA", 1},
      {BookShape::kLuckDense, "luck_dense", "the luck passphrase in every letter case, everywhere", 1},
      {BookShape::kEnemyTables, "enemy_tables", "SKILL STAMINA headers over up to 100 000 rows", 1},
      {BookShape::kSingleLineWords, "one_line_words", "the whole book one line of words", 1},
      {BookShape::kSingleLineUnbroken, "one_line_unbroken", "the whole book one line without a blank", 1},
      {BookShape::kBlankRuns, "blank_runs", "runs of blanks, tabs, no-break spaces, CR LF, blank lines", 9},
      {BookShape::kDenseRedirections, "dense_gotos", "\"to 1 to 2 to 3\" and \"to1to2\" on every line", 1},
      {BookShape::kSparseParagraphs, "odd_paragraphs", "only the odd paragraph numbers present", 1},
      {BookShape::kHyphenatedWords, "hyphens", "SK-ILL, STAMI-NA, SKILLSTAMINA, SKILL : everywhere", 1},
      {BookShape::kDigitsEverywhere, "digits", "numbers on every line, stray number lines", 1},
      {BookShape::kShortLines, "short_lines", "lines of one byte, nearly all of them a number", 1},
      {BookShape::kCounting, "counting", "every line a paragraph number, counting up", 1},
  };
  return kShapes;
}

// The reference points into the static table of BookShapes and stays valid for the rest of the
// program.
const BookShapeInfo& ShapeInfo(BookShape shape) {
  for (const BookShapeInfo& info : BookShapes()) {
    if (info.shape == shape) return info;
  }
  return BookShapes().front();
}

GeneratedBook GenerateBook(BookShape shape, std::size_t targetBytes) {
  // The target size has no part in the seed, so a small fight_lines book is the beginning of a
  // larger one. The enumerator's value does: inserting a shape before others changes the books of
  // those after it.
  Rng rng{0x7A1E5EEDULL + static_cast<std::uint64_t>(shape)};
  switch (shape) {
    case BookShape::kRealistic: return Realistic(rng, targetBytes);
    case BookShape::kFightLines: return FightLines(rng, targetBytes);
    case BookShape::kLuckDense: return LuckDense(rng, targetBytes);
    case BookShape::kEnemyTables: return EnemyTables(rng, targetBytes);
    case BookShape::kSingleLineWords: return SingleLineWords(rng, targetBytes);
    case BookShape::kSingleLineUnbroken: return SingleLineUnbroken(rng, targetBytes);
    case BookShape::kBlankRuns: return BlankRuns(rng, targetBytes);
    case BookShape::kDenseRedirections: return DenseRedirections(rng, targetBytes);
    case BookShape::kSparseParagraphs: return SparseParagraphs(rng, targetBytes);
    case BookShape::kHyphenatedWords: return HyphenatedWords(rng, targetBytes);
    case BookShape::kDigitsEverywhere: return DigitsEverywhere(rng, targetBytes);
    case BookShape::kShortLines: return ShortLines(rng, targetBytes);
    case BookShape::kCounting: return Counting(targetBytes);
  }
  // Reached only for a value that is none of the cases above; the book is then empty.
  return {};
}

std::string GenerateLinkedBook(int paragraphs, bool playable) {
  // The shifts below keep a non-zero state non-zero, while a state of 0 would stay 0 for good, so
  // the start value must not be 0.
  std::uint64_t state = 0x2545F4914F6CDD1DULL;
  auto next = [&state](int below) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<int>(state % static_cast<std::uint64_t>(below));
  };
  std::string book = "Your adventure begins. Turn to 1.\r\n";
  for (int n = 1; n <= paragraphs; ++n) {
    book += NumberText(n) + "\r\nYou walk along a damp corridor, listening for footsteps.\r\n";
    if (n % 7 == 0) book += "CAVE TROLL SKILL " + NumberText(5 + n % 5) + " STAMINA " + NumberText(6 + n % 7) + "\r\n";
    if (!playable && n % 11 == 0) book += "Test your Luck. If you are lucky, read on.\r\n";
    // Every 40th paragraph and the last one are endings without links. This comes before the
    // playable luck test, so paragraph 440 is an ending although 440 is also a multiple of 11. It
    // also guarantees that a higher paragraph exists for the links below.
    if (n % 40 == 0 || n == paragraphs) continue;
    if (playable && n % 11 == 0) {
      // In a playable book both outcomes name a paragraph: luck leads up to 20 ahead, bad luck
      // back to somewhere from 1 to this one. The other kind of book only says "read on" and gets
      // ordinary links.
      book += "Test your Luck. If you are lucky, turn to " + NumberText(std::min(paragraphs, n + 1 + next(20))) +
              ". If you are unlucky, turn to " + NumberText(1 + next(n)) + ".\r\n";
      continue;
    }
    const int links = 1 + next(3);
    for (int i = 0; i < links; ++i) {
      // Paragraph 1 leading back to itself would trap every play.
      const bool ahead = (playable && n == 1) || next(10) < 8;
      // Eight links in ten lead 1 to 30 paragraphs ahead, cut off at the last: from 95 in a book
      // of 100, a draw of 20 gives 116 and becomes 100. The rest lead back and may name the
      // paragraph itself.
      const int target = ahead ? std::min(paragraphs, n + 1 + next(30)) : 1 + next(n);
      book += "If you choose this way, turn to " + NumberText(target) + ".\r\n";
    }
  }
  return book;
}

std::string BookBitmapBytes(std::uint64_t seed) {
  constexpr std::uint32_t kHeaderSize = 14 + 40 + 8;  // file header, info header, two-colour palette
  // One bit per pixel: 84 bits need 11 bytes, and rows are filled up to a multiple of 4, so 12.
  // With 48 rows that makes 576 bytes of pixels and a file of 638.
  constexpr std::uint32_t kRowBytes = 12;             // 84 pixels padded to 4 bytes
  constexpr std::uint32_t kPixelBytes = kRowBytes * 48;
  std::string out;
  out += "BM";
  // The fields follow in the fixed order and widths of the BMP headers. They must add up to the 62
  // bytes of kHeaderSize, which is also written below as the place where the pixels start.
  AppendLittleEndian(out, kHeaderSize + kPixelBytes, 4);
  AppendLittleEndian(out, 0, 4);
  AppendLittleEndian(out, kHeaderSize, 4);
  AppendLittleEndian(out, 40, 4);
  AppendLittleEndian(out, 84, 4);
  AppendLittleEndian(out, 48, 4);
  AppendLittleEndian(out, 1, 2);  // planes
  AppendLittleEndian(out, 1, 2);  // bits per pixel
  AppendLittleEndian(out, 0, 4);  // no compression
  AppendLittleEndian(out, kPixelBytes, 4);
  AppendLittleEndian(out, 2835, 4);
  AppendLittleEndian(out, 2835, 4);
  AppendLittleEndian(out, 2, 4);
  AppendLittleEndian(out, 0, 4);
  // The length is given because the text begins with zero bytes; without it the view would end at
  // the first one and the palette would be missing.
  out += std::string_view("\0\0\0\0\xFF\xFF\xFF\0", 8);
  Rng rng{seed};
  for (std::uint32_t i = 0; i < kPixelBytes; ++i) out += static_cast<char>(rng.Below(256));
  return out;
}

}  // namespace tw::bench
