#include "conversion/fight_marks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <vector>

#include "text/byte_words.h"
#include "text/text.h"

namespace tw {
namespace {

// A word searched for where it is likely to stand a few bytes on (the next
// line, or further along the line at hand), where a search of its own costs
// more than the bytes it reads.  When every byte of the word folds exactly
// (its forms differ in one bit), a byte x of the text matches where
// (x | fold) == want, eight bytes at a time, with the fold and want words of
// the case-blind plan; the first and last bytes pick the starts that are
// compared whole.
struct NearPattern {
  CaseBlindPattern whole;
  bool usable = false;  // at most kNearLongest bytes, each folded exactly
  unsigned char firstFold = 0, firstWant = 0, lastFold = 0, lastWant = 0;
};

constexpr std::size_t kNearLongest = 16;

unsigned char ByteOfWords(const std::array<std::uint64_t, kCaseBlindCompared / 8>& words, std::size_t k) {
  return static_cast<unsigned char>(words[k / 8] >> (8 * (k % 8)));
}

NearPattern MakeNearPattern(std::string_view find) {
  NearPattern near{PrepareUpperFind(find), false, 0, 0, 0, 0};
  const CaseBlindPlan& plan = near.whole.plan;
  if (find.empty() || find.size() > kNearLongest || !plan.matchable || !plan.foldsExactly) return near;
  near.firstFold = ByteOfWords(plan.fold, 0);
  near.firstWant = ByteOfWords(plan.want, 0);
  near.lastFold = ByteOfWords(plan.fold, find.size() - 1);
  near.lastWant = ByteOfWords(plan.want, find.size() - 1);
  near.usable = true;
  return near;
}

// FindCaseBlind(text, pattern.whole, from), looking at the first starts a
// word at a time here and leaving the rest to the case-blind search.
// `readable` bytes from text.data() on may be read, at least text.size(): a
// line may be searched with loads that reach past its end, while a match
// still lies within it.  Starts are compared two words at once, so the word
// loop runs only while kNearLongest + 7 readable bytes follow the start.
std::size_t FindUpperFrom(std::string_view text, const NearPattern& pattern, std::size_t from,
                          std::size_t readable) {
  constexpr std::size_t kNearStarts = 64;
  constexpr std::size_t kReadAhead = kNearLongest + 7;
  const std::size_t size = pattern.whole.find.size();
  if (!pattern.usable || text.size() < size || from > text.size() - size || readable - from <= kReadAhead) {
    return FindCaseBlind(text, pattern.whole, from);
  }
  const std::size_t ends = text.size() - size + 1;  // the starts that fit are below this
  const char* const data = text.data();
  const std::size_t wordsEnd = std::min(from + kNearStarts, readable - kReadAhead);
  std::size_t i = from;
  for (; i < wordsEnd && i < ends; i += 8) {
    const std::uint64_t first = BytesEqual(LoadEight(data + i) | (kEachByte * pattern.firstFold), pattern.firstWant);
    const std::uint64_t last =
        BytesEqual(LoadEight(data + i + size - 1) | (kEachByte * pattern.lastFold), pattern.lastWant);
    for (std::uint64_t marks = first & last; marks != 0; marks &= marks - 1) {
      const std::size_t at = i + FirstMarkedByte(marks);
      if (at >= ends) return kNotFound;
      const CaseBlindPlan& plan = pattern.whole.plan;
      if (((LoadEight(data + at) | plan.fold[0]) ^ plan.want[0]) == 0 &&
          ((LoadEight(data + at + 8) | plan.fold[1]) ^ plan.want[1]) == 0) {
        return at;
      }
    }
  }
  return i >= ends ? kNotFound : FindCaseBlind(text, pattern.whole, i);
}

struct FightWords {
  std::string skill;        // S: the skill word in capitals
  std::string stamina;      // T: the stamina word in capitals
  char skillInitial;
  char staminaInitial;
  // Both words are searched for again and again: once per line for T.
  NearPattern findSkill;
  NearPattern findStamina;
};

FightWords MakeFightWords(std::string_view skillWord, std::string_view staminaWord) {
  FightWords words{UpperText(skillWord), UpperText(staminaWord), SkillInitial(skillWord, staminaWord), '\0', {}, {}};
  words.staminaInitial = words.stamina[0];
  words.findSkill = MakeNearPattern(words.skill);
  words.findStamina = MakeNearPattern(words.stamina);
  return words;
}

// memmove for the few bytes that most pieces are, where a library call
// would cost more than the copy: every byte is read before any is written.
void MoveBytes(char* to, const char* from, std::size_t n) {
  if (n > 16) {
    std::memmove(to, from, n);
  } else if (n >= 8) {
    const std::uint64_t head = LoadEight(from);
    const std::uint64_t tail = LoadEight(from + n - 8);
    StoreEight(to, head);
    StoreEight(to + n - 8, tail);
  } else if (n >= 4) {
    std::uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else if (n > 0) {
    const char a = from[0], b = from[n / 2], c = from[n - 1];
    to[0] = a;
    to[n / 2] = b;
    to[n - 1] = c;
  }
}

// The first LF at or after `at`, or the text's size: a look at the next few
// words, then memchr for a long line.
std::size_t FindLineEnd(std::string_view text, std::size_t at) {
  constexpr std::size_t kWordsLooked = 4;
  std::size_t i = at;
  for (std::size_t w = 0; w < kWordsLooked && text.size() - i >= 8; ++w, i += 8) {
    const std::uint64_t lf = BytesEqual(LoadEight(text.data() + i), '\n');
    if (lf != 0) return i + FirstMarkedByte(lf);
  }
  const void* hit = std::memchr(text.data() + i, '\n', text.size() - i);
  return hit == nullptr ? text.size() : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
}

// The value in decimal with at least two digits, a "-" first when negative,
// written at `out`; returns the end.  `out` has room for 21 bytes.
char* WriteTwoDigits(char* out, std::int64_t value) {
  if (value >= 0 && value < 100) {  // nearly every score
    out[0] = static_cast<char>('0' + value / 10);
    out[1] = static_cast<char>('0' + value % 10);
    return out + 2;
  }
  std::uint64_t magnitude = static_cast<std::uint64_t>(value);
  if (value < 0) {
    *out++ = '-';
    magnitude = 0 - magnitude;  // also right for the lowest value
  }
  if (magnitude < 10) *out++ = '0';
  return std::to_chars(out, out + 20, magnitude).ptr;
}

// The most that WriteScores writes.
constexpr std::size_t kScoresRoom = 48;

// Blank, initials and scores: the end of every fight line, written at `out`;
// returns the end.
char* WriteScores(char* out, const FightWords& words, std::int64_t skill, std::int64_t stamina) {
  *out++ = ' ';
  *out++ = words.skillInitial;
  out = WriteTwoDigits(out, skill);
  *out++ = '/';
  *out++ = words.staminaInitial;
  return WriteTwoDigits(out, stamina);
}

void AppendScores(std::string& line, const FightWords& words, std::int64_t skill, std::int64_t stamina) {
  char scores[kScoresRoom];
  line.append(scores, static_cast<std::size_t>(WriteScores(scores, words, skill, stamina) - scores));
}

bool IsScoreRowEnd(std::string_view row) {
  for (char c : row) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// What one scan of a table row finds: where it ends, the places of its last
// two blanks (kNotFound where it has fewer), and whether it holds a tab or two
// blanks in a row, that is whether it differs from its single-blank form.
struct RowScan {
  std::size_t end = kNotFound;  // the LF after it, kNotFound when none follows
  std::size_t lastBlank = kNotFound;
  std::size_t blankBefore = kNotFound;
  bool needsRewrite = false;
};

void NoteBlank(RowScan& scan, std::size_t at) {
  scan.blankBefore = scan.lastBlank;
  scan.lastBlank = at;
}

// `blanks` has the high bit of each byte set that is a blank, eight bytes
// from `base` on.
void NoteBlanks(RowScan& scan, std::uint64_t blanks, std::size_t base) {
  if (blanks == 0) return;
  const std::size_t top = LastMarkedByte(blanks);
  const std::uint64_t rest = blanks & ~(std::uint64_t{0x80} << (8 * top));
  scan.blankBefore = rest != 0 ? base + LastMarkedByte(rest) : scan.lastBlank;
  scan.lastBlank = base + top;
}

// The row from `start`, eight bytes at a time: rows are short and many, and a
// search for the LF followed by scans of the row would cost more.  Places are
// those in the text.
RowScan ScanRow(std::string_view text, std::size_t start) {
  RowScan scan;
  bool previousBlank = false;
  std::size_t i = start;
  for (; text.size() - i >= 8; i += 8) {
    const std::uint64_t x = LoadEight(text.data() + i);
    const std::uint64_t lf = BytesEqual(x, '\n');
    const std::uint64_t beforeLf = lf == 0 ? ~std::uint64_t{0} : ((lf & (0 - lf)) >> 7) - 1;
    const std::uint64_t blanks = BytesEqual(x, ' ') & beforeLf;
    const std::uint64_t tabs = BytesEqual(x, '\t') & beforeLf;
    const std::uint64_t pairs = blanks & ((blanks << 8) | (previousBlank ? 0x80 : 0));
    scan.needsRewrite |= (tabs | pairs) != 0;
    NoteBlanks(scan, blanks, i);
    if (lf != 0) {
      scan.end = i + FirstMarkedByte(lf);
      return scan;
    }
    previousBlank = (blanks >> 63) != 0;
  }
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      scan.end = i;
      return scan;
    }
    scan.needsRewrite |= c == '\t' || (c == ' ' && previousBlank);
    if (c == ' ') NoteBlank(scan, i);
    previousBlank = c == ' ';
  }
  return scan;
}

// A table row in its single-blank form and the places of its last two blanks
// in it, kNotFound where it has fewer.
struct TableRow {
  std::string_view text;
  std::size_t lastBlank;
  std::size_t blankBefore;
};

// Most rows have no tab and no two blanks in a row: they are their own
// single-blank form.  The others are rewritten into `buffer`, which only
// grows, so that a table of many rows needs no allocation per row.
TableRow SingleBlankRow(std::string_view text, std::size_t start, const RowScan& scan, std::string& buffer) {
  const std::string_view raw = text.substr(start, scan.end - start);
  if (!scan.needsRewrite) {
    auto inRow = [start](std::size_t at) { return at == kNotFound ? kNotFound : at - start; };
    return {raw, inRow(scan.lastBlank), inRow(scan.blankBefore)};
  }
  if (buffer.size() < raw.size()) buffer.resize(raw.size());
  char* const begin = buffer.data();
  char* out = begin;
  char previous = '\0';
  for (char c : raw) {
    if (c == '\t') c = ' ';
    if (c == ' ' && previous == ' ') continue;
    *out++ = c;
    previous = c;
  }
  const std::string_view row(begin, static_cast<std::size_t>(out - begin));
  const std::size_t last = row.rfind(' ');
  return {row, last, last == kNotFound || last == 0 ? kNotFound : row.rfind(' ', last - 1)};
}

// A score field of a table row: its NumberValue, and whether the field is
// that value as NumberText writes it (plain digits without a leading zero).
struct ScoreField {
  std::int64_t value;
  bool asWritten;
};

ScoreField ReadScoreField(std::string_view field) {
  constexpr std::size_t kLongestShortcut = 18;  // digits that cannot overflow
  if (field.empty() || field.size() > kLongestShortcut) return {NumberValue(field), false};
  std::int64_t value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return {NumberValue(field), false};
    value = value * 10 + (c - '0');
  }
  return {value, field[0] != '0'};
}

// std::string_view::find for a row: rows are short, and an inline loop costs
// less than the library's calls.  `cut` is at most 41 bytes, so a long row
// stays linear.
std::size_t FindInRow(std::string_view row, std::string_view cut, std::size_t from) {
  if (row.size() < cut.size()) return kNotFound;
  for (std::size_t i = from; i <= row.size() - cut.size(); ++i) {
    std::size_t k = 0;
    while (k < cut.size() && row[i + k] == cut[k]) ++k;
    if (k == cut.size()) return i;
  }
  return kNotFound;
}

// The row with every occurrence of `cut` removed, scanning on after each one
// (as ReplaceAll does) and without its trailing blanks, appended to `out`.
void AppendWithout(std::string& out, std::string_view row, std::string_view cut) {
  const std::size_t begin = out.size();
  std::size_t done = 0;
  for (std::size_t hit = FindInRow(row, cut, 0); hit != kNotFound; hit = FindInRow(row, cut, done)) {
    out.append(row.substr(done, hit - done));
    done = hit + cut.size();
  }
  out.append(row.substr(done));
  std::size_t end = out.size();
  while (end > begin && out[end - 1] == ' ') --end;
  out.resize(end);
}

// Appends a table row "Premier GOBELIN 5 4" as a fight line, or the row
// itself (single blanks) when it does not end with two positive scores.
void AppendTableRow(const TableRow& single, const FightWords& words, std::string& out) {
  const std::string_view row = single.text;
  // Three fields or more: the scores are the last two.  (A row whose only
  // blank leads it has no blank before that one.)
  const std::size_t last = single.lastBlank;
  const std::size_t before = single.blankBefore;
  if (before == kNotFound) {
    out.append(row);
    return;
  }
  const ScoreField skill = ReadScoreField(row.substr(before + 1, last - before - 1));
  const ScoreField stamina = ReadScoreField(row.substr(last + 1));
  if (skill.value <= 0 || stamina.value <= 0) {
    out.append(row);
    return;
  }
  // The name is the row without "D E" as NumberText writes the numbers, which
  // may differ from the row's own fields ("05 04" stays in the name).  Most
  // rows write them so, and then end with that text.
  const std::size_t tail = before + 1;
  const bool cutIsTail = skill.asWritten && stamina.asWritten;
  std::string_view cut = row.substr(tail);
  char written[48];  // two numbers of at most 19 digits and a blank
  if (!cutIsTail) {
    char* end = std::to_chars(written, written + 24, skill.value).ptr;
    *end++ = ' ';
    end = std::to_chars(end, written + sizeof written, stamina.value).ptr;
    cut = std::string_view(written, static_cast<std::size_t>(end - written));
  }
  out.push_back('^');
  // Before the tail, every occurrence would start with the cut's first digit;
  // without one there, the name is what stands before the tail.
  if (cutIsTail && std::memchr(row.data(), cut[0], tail) == nullptr) {
    out.append(TrimTrailingBlanks(row.substr(0, tail)));
  } else {
    AppendWithout(out, row, cut);
  }
  AppendScores(out, words, skill.value, stamina.value);
}

// Puts new text in place of some parts of a text, from left to right.  The
// text between them moves down over the gaps in the same buffer for as long
// as no new part would overwrite text not read yet; from the first one that
// would, the result goes on in a second buffer.  Bytes after the last part
// replaced are never changed, so the caller goes on reading them where they
// were.
class LineSplicer {
 public:
  explicit LineSplicer(std::string& text) : text_(text) {}

  // Starts the replacement of the text from `start` (after the last part
  // replaced) on: the new part is to be appended to the buffer returned, and
  // End() given where the replaced text ends.  Out of place the part goes
  // straight into the result.
  std::string& Begin(std::size_t start) {
    start_ = start;
    if (inPlace_) {
      part_.clear();
      return part_;
    }
    out_.append(text_, done_, start - done_);
    return out_;
  }

  void End(std::size_t end) {
    replaced_ = true;
    if (inPlace_) {
      char* base = text_.data();
      if (written_ != done_) std::memmove(base + written_, base + done_, start_ - done_);
      written_ += start_ - done_;
      if (written_ + part_.size() <= end) {
        std::memcpy(base + written_, part_.data(), part_.size());
        written_ += part_.size();
      } else {
        // Reserving beyond what is written costs no memory until it is used.
        out_.reserve(text_.size() + text_.size() / 2);
        out_.assign(base, written_);
        out_.append(part_);
        inPlace_ = false;
      }
    }
    done_ = end;
  }

  // Begin, append `part`, End, with no copy of the part on the way.
  void Replace(std::size_t start, std::size_t end, std::string_view part) {
    if (inPlace_ && written_ + (start - done_) + part.size() <= end) {
      char* base = text_.data();
      if (written_ != done_) MoveBytes(base + written_, base + done_, start - done_);
      written_ += start - done_;
      MoveBytes(base + written_, part.data(), part.size());
      written_ += part.size();
      done_ = end;
      replaced_ = true;
      return;
    }
    Begin(start).append(part);
    End(end);
  }

  // The text now holds the result.
  void Finish() {
    if (!replaced_) return;
    if (inPlace_) {
      const std::size_t rest = text_.size() - done_;
      if (written_ != done_) std::memmove(text_.data() + written_, text_.data() + done_, rest);
      text_.resize(written_ + rest);
    } else {
      out_.append(text_, done_);
      text_.swap(out_);
      out_ = std::string();
    }
  }

 private:
  std::string& text_;
  bool inPlace_ = true;
  bool replaced_ = false;
  std::string out_;          // the result once it no longer fits in place
  std::string part_;         // in place: the part being written
  std::size_t start_ = 0;    // where the part being written goes
  std::size_t written_ = 0;  // in place: the end of the result so far
  std::size_t done_ = 0;     // text before this is handled
};

// Pass A: a header line "S T" and the rows under it, up to an empty line or
// a paragraph number line.  The header line is dropped.  No header starts
// before `from`.  Returns whether the text held one.
bool ReplaceEnemyTables(std::string& text, const FightWords& words, std::size_t from) {
  const CaseBlindPattern header = PrepareUpperFind("\n" + words.skill + " " + words.stamina + "\n");
  const std::string_view view = text;  // read only where the splicer has not written
  std::size_t g = FindCaseBlind(view, header, from);
  if (g == kNotFound) return false;
  LineSplicer splicer(text);
  std::string buffer;
  for (; g != kNotFound; g = FindCaseBlind(view, header, from)) {
    std::string& rows = splicer.Begin(g + 1);
    std::size_t r = g + header.find.size();
    for (;;) {
      const RowScan scan = ScanRow(view, r);
      if (scan.end == kNotFound) break;  // the text's last line, without an LF, ends the table
      const std::string_view raw = view.substr(r, scan.end - r);
      if (IsScoreRowEnd(raw)) break;
      AppendTableRow(SingleBlankRow(view, r, scan, buffer), words, rows);
      rows.push_back('\n');
      r = scan.end + 1;
    }
    splicer.End(r);
    from = r;
  }
  splicer.Finish();
  return true;
}

// A score between or after the two words: digits and blanks only, with at
// least one digit.  Its value is NumberValue's for such a text (the first run
// of digits, saturated at the largest value), read in the same scan as the
// check since every one-line enemy needs both; -1 for a text that is no
// score.
std::int64_t ScoreValue(std::string_view text) {
  constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  constexpr std::uint64_t kSafe = (kLargest - 9) / 10;  // ten times it and a digit stay within kLargest
  std::uint64_t value = 0;
  bool digits = false;
  bool runEnded = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      const auto digit = static_cast<std::uint64_t>(c - '0');
      if (!runEnded) value = value <= kSafe || value <= (kLargest - digit) / 10 ? value * 10 + digit : kLargest;
      digits = true;
    } else if (c == ' ') {
      runEnded = digits;
    } else {
      return -1;
    }
  }
  return digits ? static_cast<std::int64_t>(value) : -1;
}

// A line "GOBELIN HABILETE: 5 ENDURANCE: 4" as a fight line, written into
// `fight`, which only grows, and returned (a view into it); `d` is the first
// place of S in the line in capitals, and `readable` bytes from the line's
// start on may be read.  Returns an empty view when the line is
// not an enemy.
std::string_view OneLineEnemy(std::string_view line, std::size_t readable, std::size_t d, const FightWords& words,
                              std::string& fight) {
  const std::size_t t = FindUpperFrom(line, words.findStamina, 0, readable);
  if (t == kNotFound) return {};
  std::size_t a = d + words.skill.size();
  if (a < line.size() && line[a] == ':') ++a;
  const std::string_view skillText = t > a ? line.substr(a, t - a) : std::string_view();
  std::size_t b = t + words.stamina.size();
  if (b < line.size() && line[b] == ':') ++b;
  const std::string_view staminaText = line.substr(b);
  // Narrative lines that merely name the words have letters between or after
  // them; an enemy also needs both scores.
  const std::int64_t skill = ScoreValue(skillText);
  if (skill < 0) return {};
  const std::int64_t stamina = ScoreValue(staminaText);
  if (stamina < 0) return {};
  const std::string_view name = TrimBlanks(line.substr(0, d));
  if (fight.size() < name.size() + kScoresRoom + 1) fight.resize(name.size() + kScoresRoom + 1);
  char* const begin = fight.data();
  *begin = '^';
  MoveBytes(begin + 1, name.data(), name.size());
  const char* end = WriteScores(begin + 1 + name.size(), words, skill, stamina);
  return std::string_view(begin, static_cast<std::size_t>(end - begin));
}

// The place after the last LF in [from, to), or `from` when there is none.
// Eight bytes at a time from the end: prose lines are long, and a word is
// often far into its line.
std::size_t LineStart(std::string_view text, std::size_t from, std::size_t to) {
  std::size_t i = to;
  for (; i - from >= 8; i -= 8) {
    const std::uint64_t lf = BytesEqual(LoadEight(text.data() + i - 8), '\n');
    if (lf != 0) return i - 8 + LastMarkedByte(lf) + 1;
  }
  for (; i > from; --i) {
    if (text[i - 1] == '\n') return i;
  }
  return from;
}

// Pass B: each line that holds S is looked at once, in order.  S does not
// occur before `firstSkill`.
void ReplaceOneLineEnemies(std::string& text, const FightWords& words, std::size_t firstSkill) {
  // A word that spans lines never stands on one line.
  if (words.skill.find('\n') != kNotFound || words.stamina.find('\n') != kNotFound) return;
  LineSplicer splicer(text);
  const std::string_view view = text;  // read only where the splicer has not written
  std::string fight;
  std::size_t from = 0;
  for (std::size_t hit = FindCaseBlind(view, words.findSkill.whole, firstSkill); hit != kNotFound;
       hit = FindUpperFrom(view, words.findSkill, from, view.size())) {
    // Case mapping leaves LFs alone, so lines end where they end in capitals.
    // `from` is the LF that ended the last line looked at (or the start).
    const std::size_t start = LineStart(view, from, hit);
    const std::size_t end = FindLineEnd(view, hit);
    const std::string_view line = OneLineEnemy(view.substr(start, end - start), view.size() - start, hit - start, words, fight);
    if (!line.empty()) splicer.Replace(start, end, line);
    from = end;
  }
  splicer.Finish();
}

// UpperText(line) == header, without a copy of every line that differs.
bool IsHeaderLine(std::string_view line, std::string_view header) {
  return line.size() == header.size() && FindUpperText(line, header) == 0;
}

// Both passes on `text` itself; S does not occur before `firstSkill`.  The
// header holds S after its LF, so no header starts before firstSkill - 1.
void MarkFights(std::string& text, const FightWords& words, std::size_t firstSkill) {
  const bool tables = ReplaceEnemyTables(text, words, firstSkill == 0 ? 0 : firstSkill - 1);
  ReplaceOneLineEnemies(text, words, tables ? 0 : firstSkill);
}

}  // namespace

std::string InsertFightMarks(std::string_view text, std::string_view skillWord, std::string_view staminaWord) {
  std::string out(text);
  InsertFightMarksInPlace(out, skillWord, staminaWord);
  return out;
}

void InsertFightMarksInPlace(std::string& text, std::string_view skillWord, std::string_view staminaWord) {
  if (skillWord.empty() || staminaWord.empty()) return;
  const FightWords words = MakeFightWords(skillWord, staminaWord);
  // Both passes need S: a text without it is left as it is after one search.
  const std::size_t firstSkill = FindCaseBlind(text, words.findSkill.whole);
  if (firstSkill != kNotFound) MarkFights(text, words, firstSkill);
}

std::string FightLogLine(std::string_view text, const ParagraphTable& table, std::int64_t fightCount) {
  // Marks come in increasing position, so the paragraph that holds them never
  // goes back: walk the found entries alongside.  The last entry is the end
  // of the book, not a paragraph.
  const std::size_t last = table.entries.size() < 2 ? 0 : table.entries.size() - 2;
  std::vector<std::pair<std::size_t, std::int64_t>> counts;  // paragraph, fights
  std::size_t paragraph = 0;
  std::size_t next = 1;
  for (std::size_t b = text.find('^'); b != kNotFound; b = text.find('^', b + 1)) {
    const auto position = static_cast<std::int64_t>(b + 1);
    for (; next <= last; ++next) {
      if (next < table.found.size() && !table.found[next]) continue;
      if (table.entries[next] > position) break;
      paragraph = next;
    }
    if (!counts.empty() && counts.back().first == paragraph) {
      ++counts.back().second;
    } else {
      counts.emplace_back(paragraph, 1);
    }
  }
  std::string list;
  for (const auto& [number, count] : counts) {
    if (!list.empty()) list += ", ";
    list += NumberText(static_cast<std::int64_t>(number));
    if (count > 1) list += "(x" + NumberText(count) + ")";
  }
  return "Inserted " + NumberText(fightCount) + " Fight marks in paragraphs " + list;
}

namespace {

// The lines of a text split at LF (with no empty line after a closing LF),
// read one after another: FightLineOrigins only ever steps forward.
struct LineWalk {
  std::string_view text;
  std::size_t next = 0;  // where the line after `line` starts
  std::string_view line;
  void Advance() {
    const std::size_t lf = next < text.size() ? text.find('\n', next) : kNotFound;
    const std::size_t end = lf == kNotFound ? text.size() : lf;
    line = next < text.size() ? text.substr(next, end - next) : std::string_view();
    next = end + 1;
  }
};

std::size_t LineCount(std::string_view text) {
  return CountByte(text, '\n') + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

}  // namespace

std::vector<std::size_t> FightLineOrigins(std::string_view text, std::string_view marked, std::string_view skillWord,
                                          std::string_view staminaWord) {
  const std::size_t beforeCount = LineCount(text), afterCount = LineCount(marked);
  const std::string header = skillWord.empty() || staminaWord.empty()
                                 ? std::string()
                                 : UpperText(skillWord) + " " + UpperText(staminaWord);
  std::vector<std::size_t> origins;
  origins.reserve(afterCount);
  LineWalk before{text, 0, {}}, after{marked, 0, {}};
  before.Advance();
  std::size_t i = 0;  // the line of `before`
  for (std::size_t j = 0; j < afterCount; ++j) {
    after.Advance();
    // A header line is dropped unless it opens the text (no LF before it).
    while (i > 0 && i + 1 < beforeCount && before.line != after.line && !header.empty() &&
           IsHeaderLine(before.line, header)) {
      ++i;
      before.Advance();
    }
    origins.push_back(std::min(i, beforeCount == 0 ? 0 : beforeCount - 1));
    ++i;
    before.Advance();
  }
  return origins;
}

}  // namespace tw
