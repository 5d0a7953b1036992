#include "conversion/normalise.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "text/byte_words.h"
#include "text/growing_text.h"
#include "text/text.h"

namespace tw {
namespace {

// Eight bytes at a time (LoadEight puts the text's first byte lowest).
constexpr std::uint64_t kCrLfWord = 0x0A0D0A0D0A0D0A0Du;  // CR LF CR LF CR LF CR LF


char ByteOf(std::uint64_t word, std::size_t index) { return static_cast<char>(word >> (8 * index)); }

// Moves the first `count` bytes of `word`, loaded from data + from, down to
// data + to (to <= from) in a text compacted where it lies.  A whole word
// may be stored when it overwrites only bytes already read.
void MoveWordStart(char* data, std::size_t to, std::size_t from, std::uint64_t word, std::size_t count) {
  if (to == from) return;
  if (from - to >= 8) {
    StoreEight(data + to, word);
  } else {
    std::memmove(data + to, data + from, count);
  }
}

// How often each byte from 128 up occurs in the text, kept exact from the
// first pass on.  Replacement pairs whose search text holds a byte that no
// longer occurs are skipped without a search; only blanks, tabs, LFs and
// hyphens are removed or added after them.
struct HighByteCounts {
  std::array<std::size_t, 128> counts{};

  bool Occurs(unsigned char c) const { return c < 128 || counts[c - 128] != 0; }
  bool AllOccur(std::string_view bytes) const {
    return std::all_of(bytes.begin(), bytes.end(), [this](char c) { return Occurs(static_cast<unsigned char>(c)); });
  }
  void Add(std::string_view bytes, std::size_t times) {
    for (char c : bytes) {
      if (static_cast<unsigned char>(c) >= 128) counts[static_cast<unsigned char>(c) - 128] += times;
    }
  }
  void Remove(std::string_view bytes, std::size_t times) {
    for (char c : bytes) {
      if (static_cast<unsigned char>(c) >= 128) counts[static_cast<unsigned char>(c) - 128] -= times;
    }
  }
};

// The replacement pairs at the head of the table that turn one byte from 128
// up (other than 160) into one byte other than LF, as one map of the bytes
// from 128 up.  Done on each byte as the first pass writes it, they give what
// their passes after it would: they neither read nor write a byte that the
// first pass or the frame looks at.
struct LeadingByteMap {
  std::array<char, 256> to{};
  std::size_t pairs = 0;  // how many pairs at the head it stands for
};

LeadingByteMap LeadingSingleBytePairs(const ReplacementTable& pairs) {
  LeadingByteMap map;
  for (int b = 0; b < 256; ++b) map.to[static_cast<std::size_t>(b)] = static_cast<char>(b);
  for (const ReplacementPair& pair : pairs) {
    if (!pair.search.empty()) {
      const auto from = static_cast<unsigned char>(pair.search[0]);
      if (pair.search.size() != 1 || pair.replacement.size() != 1 || from < 128 || from == 0xA0 ||
          pair.replacement[0] == '\n') {
        break;
      }
      for (char& to : map.to) {
        if (to == pair.search[0]) to = pair.replacement[0];
      }
    }
    ++map.pairs;
  }
  return map;
}

// ReplaceAll of CR LF by LF, then of byte 160 by a blank, then (when asked)
// of TAB by a blank, then the leading byte map, in one pass over the text
// where it lies: none of them writes a byte that another looks for.  Counts
// the bytes from 128 up that it writes.
void PlainLineBreaks(std::string& text, bool tabsToSpaces, const LeadingByteMap& map, HighByteCounts& high) {
  char* const data = text.data();
  const std::size_t length = text.size();
  const auto tab = static_cast<unsigned char>(tabsToSpaces ? '\t' : '\r');  // '\r' is looked at anyway
  std::size_t written = 0;
  std::size_t i = 0;
  while (i < length) {
    if (i + 8 <= length) {
      const std::uint64_t word = LoadEight(data + i);
      const std::uint64_t special = BytesEqual(word, '\r') | BytesEqual(word, tab) | (word & kHighBitOfEachByte);
      // Runs of line breaks, of lone CRs and of one byte from 128 up, a word
      // at a time.  The word is read, so storing a whole one over it is safe.
      if (word == kCrLfWord) {
        StoreEight(data + written, kEachByte * '\n');
        written += 4;
        i += 8;
        continue;
      }
      const auto first = static_cast<unsigned char>(word);
      const bool loneCrs = first == '\r' && (i + 8 == length || data[i + 8] != '\n');
      if (word == kEachByte * first && (first >= 128 || loneCrs)) {
        const auto to = static_cast<unsigned char>(first == 0xA0 ? ' ' : map.to[first]);
        if (to >= 128) high.counts[to - 128] += 8;
        StoreEight(data + written, kEachByte * to);
        written += 8;
        i += 8;
        continue;
      }
      const std::size_t plain = special == 0 ? 8 : FirstMarkedByte(special);
      MoveWordStart(data, written, i, word, plain);
      written += plain;
      i += plain;
      if (plain == 8) continue;
    }
    const char c = data[i++];
    const auto u = static_cast<unsigned char>(c);
    if (c == '\r') {
      if (i < length && data[i] == '\n') {
        data[written++] = '\n';
        ++i;
      } else {
        data[written++] = '\r';
      }
    } else if (u == 0xA0 || (tabsToSpaces && c == '\t')) {
      data[written++] = ' ';
    } else if (u >= 128) {
      const char to = map.to[u];
      data[written++] = to;
      if (static_cast<unsigned char>(to) >= 128) ++high.counts[static_cast<unsigned char>(to) - 128];
    } else {
      data[written++] = c;
    }
  }
  text.resize(written);
}

// No LF at the start, exactly one at the end.
void FrameWithOneLf(std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == '\n') --end;
  std::size_t begin = 0;
  while (begin < end && text[begin] == '\n') ++begin;
  text.resize(end);
  text.erase(0, begin);
  text.push_back('\n');
}

// Non-overlapping occurrences, counted as ReplaceAll would replace them.
std::size_t CountOccurrences(std::string_view text, std::string_view find) {
  if (find.empty()) return 0;
  std::size_t count = 0;
  for (std::size_t hit = FindText(text, find); hit != kNotFound; hit = FindText(text, find, hit + find.size())) {
    ++count;
  }
  return count;
}

void ApplyReplacements(std::string& text, const ReplacementTable& pairs, std::size_t first, HighByteCounts& high,
                       std::vector<std::string>* warnings) {
  for (std::size_t i = first; i < pairs.size(); ++i) {
    const ReplacementPair& pair = pairs[i];
    if (pair.search.empty() || !high.AllOccur(pair.search)) continue;
    if (pair.replacement.size() > pair.search.size()) {
      const std::size_t count = CountOccurrences(text, pair.search);
      if (count == 0) continue;
      // A user pair may multiply the text; refuse it before building it.
      const std::size_t growth = pair.replacement.size() - pair.search.size();
      const std::size_t room = text.size() >= kMaxNormalisedText ? 0 : kMaxNormalisedText - text.size();
      if (count > room / growth) {
        if (warnings) {
          warnings->push_back("[!] Replacement pair " + NumberText(static_cast<std::int64_t>(i + 1)) +
                              " skipped: the text would grow beyond " +
                              NumberText(static_cast<std::int64_t>(kMaxNormalisedText)) + " bytes");
        }
        continue;
      }
    }
    const std::size_t count = ReplaceAllInPlace(text, pair.search, pair.replacement);
    high.Remove(pair.search, count);
    high.Add(pair.replacement, count);
  }
}

// The steps that only ever shorten runs, as small streaming filters, each
// feeding the next, in the order of the repeated replacements they stand for:
//   runs of blanks become one blank      (ReplaceUntilGone "  " -> " ")
//   runs of tabs become one tab          (ReplaceUntilGone TAB TAB -> TAB)
//   LF blank LF becomes LF               (ReplaceUntilGone, which only ever
//                                         joins at the end of what is written,
//                                         so holding back one blank is enough)
//   runs of LFs are cut to max + 1       (ReplaceUntilGone (max+2) LFs ->
//                                         (max+1) LFs; a huge max builds no
//                                         huge pattern)
// They never write more bytes than they have read, so they work on the text
// where it lies.
struct RunFilters {
  char* out;
  std::int64_t keepLfs;
  std::size_t written = 0;
  char lastIn = '\0';      // last byte let through the blank and tab filters
  bool afterLf = false;    // the blank-line filter last let through an LF
  bool heldBlank = false;  // a blank right after an LF, not yet let through
  std::int64_t lfRun = 0;  // LFs at the end of what is written

  // Away from line breaks every byte but a repeated blank or tab passes all
  // filters unchanged.
  bool AwayFromLineBreak() const { return !afterLf && !heldBlank; }

  void Feed(char c) {
    if ((c == ' ' || c == '\t') && c == lastIn) return;
    lastIn = c;
    BlankLines(c);
  }

  void Finish() {
    if (heldBlank) LimitEmptyLines(' ');
  }

 private:
  void BlankLines(char c) {
    if (heldBlank) {
      heldBlank = false;
      if (c == '\n') return;  // LF blank LF: the first LF stands for all three
      LimitEmptyLines(' ');
      afterLf = false;
    }
    if (c == ' ' && afterLf) {
      heldBlank = true;
      return;
    }
    afterLf = c == '\n';
    LimitEmptyLines(c);
  }

  void LimitEmptyLines(char c) {
    if (c == '\n') {
      if (++lfRun > keepLfs) return;
    } else {
      lfRun = 0;
    }
    out[written++] = c;
  }
};

void TidyRuns(std::string& text, std::int64_t maxEmptyLines) {
  char* const data = text.data();
  const std::size_t length = text.size();
  RunFilters filters{data, std::max<std::int64_t>(maxEmptyLines, 0) + 1};
  std::size_t i = 0;
  while (i < length) {
    // Whole words pass while they hold no LF and no repeated blank or tab
    // (a blank after the last byte let through is one).
    while (i + 8 <= length && filters.AwayFromLineBreak()) {
      const std::uint64_t word = LoadEight(data + i);
      const std::uint64_t before = (word << 8) | static_cast<unsigned char>(filters.lastIn);
      const std::uint64_t stop = BytesEqual(word, '\n') | (BytesEqual(word, ' ') & BytesEqual(before, ' ')) |
                                 (BytesEqual(word, '\t') & BytesEqual(before, '\t'));
      const std::size_t plain = stop == 0 ? 8 : FirstMarkedByte(stop);
      if (plain == 0) break;
      MoveWordStart(data, filters.written, i, word, plain);
      filters.written += plain;
      filters.lastIn = ByteOf(word, plain - 1);
      i += plain;
      if (plain < 8) break;
    }
    if (i == length) break;
    const char c = data[i];
    if ((c == ' ' || c == '\t') && c == filters.lastIn) {
      // A repeated blank or tab changes nothing, whatever the state.
      while (i + 8 <= length && LoadEight(data + i) == kEachByte * static_cast<unsigned char>(c)) i += 8;
      while (i < length && data[i] == c) ++i;
      continue;
    }
    filters.Feed(c);
    ++i;
  }
  filters.Finish();
  text.resize(filters.written);
}

// `word` with a hyphen after its first `split` letters, as one pass of the
// repairs looks for it.
struct BrokenWord {
  std::string_view word;
  std::size_t split;
};

// The hyphen repairs, one ReplaceAll per broken form in the order of
// `breaks`, done exactly pass after pass.
void RepairHyphensPassByPass(std::string& text, const std::vector<BrokenWord>& breaks) {
  for (const BrokenWord& b : breaks) {
    if (text.find('-') == std::string::npos) return;
    std::string broken(b.word.substr(0, b.split));
    broken += '-';
    broken += b.word.substr(b.split);
    ReplaceAllInPlace(text, broken, b.word);
  }
}

bool SameBytes(const char* a, const char* b, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// Whether `b` occurs at text[at], its hyphen at text[at + b.split].
bool BrokenWordAt(std::string_view text, std::size_t at, const BrokenWord& b) {
  return at + b.word.size() + 1 <= text.size() && text[at + b.split] == '-' &&
         SameBytes(text.data() + at, b.word.data(), b.split) &&
         SameBytes(text.data() + at + b.split + 1, b.word.data() + b.split, b.word.size() - b.split);
}

// The places of one byte in a text, in order, found a word at a time.
class ByteScanner {
 public:
  ByteScanner(std::string_view text, char c) : text_(text), c_(static_cast<unsigned char>(c)) { Load(); }

  // The next place, or kNotFound.
  std::size_t Next() {
    while (marks_ == 0) {
      if (at_ + 8 >= text_.size()) return kNotFound;
      at_ += 8;
      Load();
    }
    const std::size_t place = at_ + FirstMarkedByte(marks_);
    marks_ &= marks_ - 1;
    return place;
  }

  // Goes on from `place` (after the last place returned).
  void SkipTo(std::size_t place) {
    at_ = place;
    marks_ = 0;
    Load();
  }

 private:
  void Load() {
    if (at_ >= text_.size()) return;
    if (at_ + 8 <= text_.size()) {
      marks_ = BytesEqual(LoadEight(text_.data() + at_), c_);
      return;
    }
    char last[8] = {};
    std::memcpy(last, text_.data() + at_, text_.size() - at_);
    // The padding past the end must not count.
    marks_ = BytesEqual(LoadEight(last), c_) & ((std::uint64_t{1} << (8 * (text_.size() - at_))) - 1);
  }

  std::string_view text_;
  unsigned char c_;
  std::size_t at_ = 0;
  std::uint64_t marks_ = 0;
};

// Moves data[from, end) down to data + to in a text compacted where it lies.
void MoveDown(char* data, std::size_t length, std::size_t to, std::size_t from, std::size_t end) {
  if (to == from) return;
  if (from - to < 8 || end - from > 64 || end + 8 > length) {
    std::memmove(data + to, data + from, end - from);
    return;
  }
  // Short moves over a distance of a word or more: word by word, each load
  // ahead of the stores that could reach it.  The last store may run up to 7
  // bytes past the moved ones; they all lie before `end`, bytes already read.
  for (; from < end; from += 8, to += 8) StoreEight(data + to, LoadEight(data + from));
}

// The hyphen repairs done from the text's hyphens, for words without a
// hyphen of their own.  Then every broken form holds exactly one hyphen, and
// the bytes that one of its occurrences covers are that hyphen and letters
// of its word.  So two hyphens can only act on each other (an occurrence
// around one covering the other once it is gone, or occurrences around both
// overlapping in one pass) when fewer than the word's length of its letters
// separate them.  Hyphens linked that way form a group; every other hyphen
// stands alone, and the first pass whose broken form occurs around it
// removes it, judged on the text as it is.  A group is run through the passes
// exactly on a copy of its stretch of text, bounded by its neighbours.
class HyphenRepairs {
 public:
  HyphenRepairs(const std::vector<BrokenWord>& breaks, std::string_view s, std::string_view t) : breaks_(breaks) {
    words_[0] = s;
    words_[1] = t;
    for (std::size_t w = 0; w < 2; ++w) {
      for (char c : words_[w]) letters_[w][static_cast<unsigned char>(c)] = true;
      reach_ = std::max(reach_, words_[w].size());
    }
    // Each side of the hyphen fits a word when the words have at most 9 letters.
    shortWords_ = reach_ <= 9;
    for (const BrokenWord& b : breaks_) {
      if (!shortWords_) break;
      WordSides sides;
      sides.leftShift = 8 * (8 - static_cast<unsigned>(b.split));
      const std::size_t rest = b.word.size() - b.split;
      sides.rightMask = rest == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * rest)) - 1;
      for (std::size_t i = 0; i < b.split; ++i) {
        sides.left |= std::uint64_t{static_cast<unsigned char>(b.word[i])} << (8 * i);
      }
      for (std::size_t i = 0; i < rest; ++i) {
        sides.right |= std::uint64_t{static_cast<unsigned char>(b.word[b.split + i])} << (8 * i);
      }
      const auto f = static_cast<unsigned>(sides_.size());
      endsBefore_[static_cast<unsigned char>(b.word[b.split - 1])] |= std::uint32_t{1} << f;
      startsAfter_[static_cast<unsigned char>(b.word[b.split])] |= std::uint32_t{1} << f;
      sides_.push_back(sides);
    }
  }

  void Run(std::string& text) {
    char* const data = text.data();
    const std::size_t length = text.size();
    // Bytes from `copied` (one past the last hyphen handled) on are still
    // where they were.  A decision reads only those, so it comes before the
    // move.
    std::size_t written = 0;
    std::size_t copied = 0;
    auto moveUpTo = [&](std::size_t end) {
      MoveDown(data, length, written, copied, end);
      written += end - copied;
      copied = end;
    };
    std::size_t floor = 0;  // one past the last hyphen seen
    ByteScanner hyphens(text, '-');
    for (std::size_t first = hyphens.Next(); first != kNotFound;) {
      if (first + 1 < length && data[first + 1] == '-') {
        // Hyphens side by side stay for good, and no occurrence around
        // another hyphen can cover one of them: passed over as they are.
        std::size_t end = first + 2;
        while (end < length && data[end] == '-') ++end;
        hyphens.SkipTo(end);
        floor = end;
        first = hyphens.Next();
        continue;
      }
      std::size_t last = first;
      bool formAround = RepairedAlone(text, first);
      std::size_t next = hyphens.Next();
      while (next != kNotFound && Linked(text, last, next)) {
        formAround = formAround || RepairedAlone(text, next);
        last = next;
        next = hyphens.Next();
      }
      if (last != first && !formAround) {
        // No broken form occurs around any hyphen of the group, so no pass
        // changes it: its bytes wait to be moved with those after it.
        floor = last + 1;
        first = next;
        continue;
      }
      if (last == first) {
        moveUpTo(first);
        data[written] = '-';  // overwritten by what follows when repaired
        written += formAround ? 0 : 1;
      } else {
        // The stretch from the hyphen before to the one after, at most a
        // word's length either side: every occurrence around the group lies
        // inside it, and it holds no other hyphen.
        const std::size_t from = std::max(floor, first - std::min(first, reach_));
        const std::size_t to = std::min(next == kNotFound ? length : next, std::min(length, last + 1 + reach_));
        piece_.assign(data + from, to - from);
        if (piece_.size() > kLongPiece) {
          RepairHyphensPassByPass(piece_, breaks_);
        } else {
          RepairPassByPass(piece_);
        }
        // Only hyphens go: the bytes around the group come out as they went in.
        const std::size_t lead = first - from;
        const std::size_t trail = to - last - 1;
        moveUpTo(first);
        std::memcpy(data + written, piece_.data() + lead, piece_.size() - lead - trail);
        written += piece_.size() - lead - trail;
      }
      copied = last + 1;
      floor = last + 1;
      first = next;
    }
    moveUpTo(length);
    text.resize(written);
  }

 private:
  // A broken form as the eight bytes before its hyphen and the eight after
  // hold it: those before shifted down by leftShift, those after masked.
  struct WordSides {
    unsigned leftShift = 0;
    std::uint64_t left = 0;
    std::uint64_t rightMask = 0;
    std::uint64_t right = 0;
  };

  // Whether an occurrence around one of the hyphens at `a` < `b` may reach
  // the other: all bytes between them are letters of one word, and fewer
  // than its length.  Two hyphens side by side stay for good (each would
  // need the other gone first), so they act on nothing.
  bool Linked(std::string_view text, std::size_t a, std::size_t b) const {
    const std::size_t gap = b - a - 1;
    if (gap == 0 || gap >= reach_) return false;
    for (std::size_t w = 0; w < 2; ++w) {
      if (gap >= words_[w].size()) continue;
      std::size_t i = a + 1;
      while (i < b && letters_[w][static_cast<unsigned char>(text[i])]) ++i;
      if (i == b) return true;
    }
    return false;
  }

  bool RepairedAlone(std::string_view text, std::size_t hyphen) const {
    if (shortWords_ && hyphen >= 8 && hyphen + 9 <= text.size()) {
      const std::uint64_t before = LoadEight(text.data() + hyphen - 8);
      const std::uint64_t after = LoadEight(text.data() + hyphen + 1);
      // Only the forms whose letters next to the hyphen match are compared
      // whole; most hyphens leave none.
      for (std::uint32_t forms = endsBefore_[static_cast<unsigned char>(before >> 56)] &
                                 startsAfter_[static_cast<unsigned char>(after)];
           forms != 0; forms &= forms - 1) {
        const WordSides& w = sides_[static_cast<std::size_t>(std::countr_zero(forms))];
        if ((before >> w.leftShift) == w.left && (after & w.rightMask) == w.right) return true;
      }
      return false;
    }
    for (const BrokenWord& b : breaks_) {
      if (hyphen >= b.split && BrokenWordAt(text, hyphen - b.split, b)) return true;
    }
    return false;
  }

  // Past this size a piece goes through ReplaceAllInPlace, whose searches
  // skip faster than a walk over every hyphen.
  static constexpr std::size_t kLongPiece = 256;

  // ReplaceAll of each broken form in turn on a short piece: the leftmost
  // occurrence first, the next one searched after it.
  void RepairPassByPass(std::string& piece) {
    for (const BrokenWord& b : breaks_) {
      scratch_.clear();
      std::size_t done = 0;
      std::size_t resume = 0;
      bool found = false;
      for (std::size_t h = piece.find('-'); h != std::string::npos; h = piece.find('-', h + 1)) {
        if (h < b.split || h - b.split < resume || !BrokenWordAt(piece, h - b.split, b)) continue;
        scratch_.append(piece, done, h - done);
        done = h + 1;
        resume = h - b.split + b.word.size() + 1;
        found = true;
      }
      if (!found) continue;
      scratch_.append(piece, done);
      piece.swap(scratch_);
    }
  }

  const std::vector<BrokenWord>& breaks_;
  std::string_view words_[2];
  std::array<bool, 256> letters_[2]{};
  std::size_t reach_ = 0;
  bool shortWords_ = false;
  std::vector<WordSides> sides_;
  // For each byte, the forms (bits in the order of sides_) whose last letter
  // before the hyphen, or first after it, is that byte.
  std::array<std::uint32_t, 256> endsBefore_{};
  std::array<std::uint32_t, 256> startsAfter_{};
  std::string piece_;
  std::string scratch_;
};

// The first place from `from` on where `first` + `second` occurs, as
// FindText finds it.  The pair of letters where the words meet is rare in
// text, so blocks without it are passed over by a loop the compiler runs
// many bytes at a time.  Should the pair come often, FindText goes on.
std::size_t FindJoinedWords(std::string_view text, std::string_view joined, std::size_t join, std::size_t from) {
  const char* const data = text.data();
  const std::size_t length = text.size();
  if (length < joined.size() || from > length - joined.size()) return kNotFound;
  const char a = joined[join - 1];
  const char b = joined[join];
  constexpr std::size_t kBlock = 64;
  // Pairs are looked for with their first letter at [at, end).
  const std::size_t end = length - joined.size() + join;
  std::size_t checks = 0;
  for (std::size_t at = from + join - 1; at < end;) {
    const std::size_t block = std::min(kBlock, end - at);
    if (block == kBlock) {
      unsigned char any = 0;
      for (std::size_t k = 0; k < kBlock; ++k) {
        any |= static_cast<unsigned char>((data[at + k] == a) & (data[at + k + 1] == b));
      }
      if (any == 0) {
        at += kBlock;
        continue;
      }
    }
    for (std::size_t k = 0; k < block; k += 8) {
      std::uint64_t pairs = 0;
      if (block - k >= 8) {
        pairs = BytesEqual(LoadEight(data + at + k), static_cast<unsigned char>(a)) &
                BytesEqual(LoadEight(data + at + k + 1), static_cast<unsigned char>(b));
      } else {
        for (std::size_t j = k; j < block; ++j) {
          if (data[at + j] == a && data[at + j + 1] == b) pairs |= std::uint64_t{0x80} << (8 * (j - k));
        }
      }
      for (; pairs != 0; pairs &= pairs - 1) {
        const std::size_t pair = at + k + FirstMarkedByte(pairs);
        const std::size_t start = pair + 1 - join;
        if (std::memcmp(data + start, joined.data(), joined.size()) == 0) return start;
        if (++checks > 8 + (pair - from) / 16) return FindText(text, joined, start + 1);
      }
    }
    at += block;
  }
  return kNotFound;
}

// ReplaceAll of `first` + `second` by `first` + " " + `second`.  Room for a
// blank after every possible occurrence is reserved up front: only the pages
// written are ever touched, and the text is built in one search.
void SeparateJoinedWords(std::string& text, std::string_view first, std::string_view second) {
  const std::string joined = std::string(first) + std::string(second);
  const std::size_t join = first.size();
  std::size_t hit = FindJoinedWords(text, joined, join, 0);
  if (hit == kNotFound) return;
  std::string out;
  out.reserve(text.size() + text.size() / joined.size() + 1);
  std::size_t done = 0;
  for (; hit != kNotFound; hit = FindJoinedWords(text, joined, join, hit + joined.size())) {
    out.append(text, done, hit + join - done);
    out.push_back(' ');
    done = hit + join;
  }
  out.append(text, done);
  text.swap(out);
}

bool EndsWith(std::string_view text, std::string_view word) {
  return text.size() >= word.size() && text.substr(text.size() - word.size()) == word;
}

// ReplaceAll of `first` + " :" by `first` + ":", then the same for `second`.
// When neither word holds a blank or a colon and neither ends the other, the
// occurrences of both never overlap, neither pass makes or breaks one of the
// other's, and each " :" follows at most one of the words: then one walk
// over the colons does both.
void CloseUpColons(std::string& text, std::string_view first, std::string_view second) {
  auto plainWord = [](std::string_view w) { return w.find_first_of(" :") == std::string_view::npos; };
  const bool oneWalk = plainWord(first) && plainWord(second) && !EndsWith(first, second) &&
                       !EndsWith(second, first);
  if (!oneWalk) {
    ReplaceAllInPlace(text, std::string(first) + " :", std::string(first) + ":");
    ReplaceAllInPlace(text, std::string(second) + " :", std::string(second) + ":");
    return;
  }
  char* const data = text.data();
  const std::size_t length = text.size();
  std::size_t written = 0;
  std::size_t copied = 0;
  for (const char* hit = static_cast<const char*>(std::memchr(data, ':', length)); hit != nullptr;
       hit = static_cast<const char*>(std::memchr(hit + 1, ':', static_cast<std::size_t>(data + length - hit - 1)))) {
    const auto colon = static_cast<std::size_t>(hit - data);
    // Bytes from `copied` on are still where they were; the word before a
    // blank removed here lies after the last colon, so it is read unmoved.
    if (colon == 0 || data[colon - 1] != ' ') continue;
    const std::string_view rest(data, colon - 1);
    if (!EndsWith(rest, first) && !EndsWith(rest, second)) continue;
    std::memmove(data + written, data + copied, colon - 1 - copied);
    written += colon - 1 - copied;
    copied = colon;
  }
  if (copied == 0) return;
  std::memmove(data + written, data + copied, length - copied);
  text.resize(written + length - copied);
}

// Puts back SKILL and STAMINA words that the typesetting broke.  The words
// are matched in capitals, as gamebooks print them.  What depends only on
// the words is worked out once: the book check repairs line by line.
class DetectionWordRepairs {
 public:
  DetectionWordRepairs(std::string_view skillWord, std::string_view staminaWord)
      : skillWord_(skillWord),
        staminaWord_(staminaWord),
        active_(!skillWord.empty() && !staminaWord.empty()),
        s_(UpperText(skillWord)),
        t_(UpperText(staminaWord)) {
    // A hyphen after the 1st to the last-but-two letter.
    for (const std::string* word : {&s_, &t_}) {
      for (std::size_t i = 1; i + 2 <= word->size(); ++i) breaks_.push_back({*word, i});
    }
    if (!breaks_.empty() && s_.find('-') == std::string::npos && t_.find('-') == std::string::npos) {
      hyphens_.emplace(breaks_, s_, t_);
    }
  }
  DetectionWordRepairs(const DetectionWordRepairs&) = delete;  // breaks_ and hyphens_ point into the words
  DetectionWordRepairs& operator=(const DetectionWordRepairs&) = delete;

  void Run(std::string& text) {
    if (!active_) return;
    SeparateJoinedWords(text, s_, t_);
    if (hyphens_) {
      hyphens_->Run(text);
    } else if (!breaks_.empty()) {
      RepairHyphensPassByPass(text, breaks_);
    }
    CloseUpColons(text, staminaWord_, skillWord_);
  }

 private:
  std::string_view skillWord_, staminaWord_;
  bool active_;
  std::string s_, t_;
  std::vector<BrokenWord> breaks_;
  std::optional<HyphenRepairs> hyphens_;
};

}  // namespace

namespace {

// The steps of normalisation, with what depends only on the settings worked
// out once: the book check normalises many lines one at a time.
class Normaliser {
 public:
  explicit Normaliser(const ConversionSettings& settings)
      : settings_(settings),
        map_(LeadingSingleBytePairs(settings.replacements)),
        repairs_(settings.skillWord, settings.staminaWord) {}

  void Run(std::string& text, std::vector<std::string>* warnings) {
    HighByteCounts high;
    PlainLineBreaks(text, settings_.tabsToSpaces, map_, high);
    FrameWithOneLf(text);
    ApplyReplacements(text, settings_.replacements, map_.pairs, high, warnings);
    TidyRuns(text, settings_.maxEmptyLines);
    repairs_.Run(text);
    // Replacement pairs may have added LFs at either end; the later stages
    // rely on the frame.
    FrameWithOneLf(text);
    // Byte 255 opens an image block in the book file.
    if (high.Occurs(0xFF)) ReplaceAllInPlace(text, "\xFF", "y");
  }

 private:
  const ConversionSettings& settings_;
  const LeadingByteMap map_;
  DetectionWordRepairs repairs_;
};

}  // namespace

void NormaliseTextInPlace(std::string& text, const ConversionSettings& settings,
                          std::vector<std::string>* warnings) {
  Normaliser(settings).Run(text, warnings);
}

std::string NormaliseText(std::string_view text, const ConversionSettings& settings,
                          std::vector<std::string>* warnings) {
  std::string out;
  out.reserve(text.size() + 1);  // room for the closing LF
  out.assign(text);
  NormaliseTextInPlace(out, settings, warnings);
  return out;
}

namespace {

// A line as normalisation leaves it when it stands alone.
void NormaliseLineAlone(Normaliser& normaliser, std::string_view line, std::string& out) {
  out.assign(line);
  normaliser.Run(out, nullptr);
  out.pop_back();  // its closing LF
}

// The lines of a source text one after another, CR LF taken as one line
// break; a closing LF is followed by one empty line more.
struct SourceLineReader {
  std::string_view text;
  std::size_t from = 0;  // where the next line starts

  std::string_view Next() {
    const std::size_t lf = text.find('\n', from);
    const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
    std::string_view line = text.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    from = end + 1;
    return line;
  }
};

// The source lines from `first` on, normalised alone on a thread of their
// own while the matching works through the lines before them; lines[0,
// ready) are made, and each is left alone once it is.
struct LinesAhead {
  std::size_t first = 0;
  std::vector<std::string> lines;
  std::atomic<std::size_t> ready{0};
  std::atomic<bool> stop{false};  // the matching needs no more
};

void NormaliseLinesAhead(std::string_view text, const ConversionSettings& settings, LinesAhead& ahead) {
  try {
    SourceLineReader reader{text};
    for (std::size_t i = 0; i < ahead.first; ++i) {
      if (i % 1024 == 0 && ahead.stop.load(std::memory_order_relaxed)) return;
      reader.Next();
    }
    Normaliser normaliser(settings);
    for (std::size_t j = 0; j < ahead.lines.size() && !ahead.stop.load(std::memory_order_relaxed); ++j) {
      NormaliseLineAlone(normaliser, reader.Next(), ahead.lines[j]);
      ahead.ready.store(j + 1, std::memory_order_release);
    }
  } catch (...) {
    // The matching makes the lines this did not.
  }
}

}  // namespace

std::vector<std::size_t> NormalisedLineOrigins(std::string_view text, std::string_view normalised,
                                               const ConversionSettings& settings) {
  // A bounded look-ahead keeps the matching linear when lines differ.
  constexpr std::size_t kLookAhead = 64;
  // Lines are only ever looked at within the look-ahead of the next one to
  // match, so rings of that many slots hold every source line still wanted
  // and its form alone; the source lines are read as the look-ahead reaches them.
  const std::size_t sourceCount = CountByte(text, '\n') + 1;  // an empty line after a closing LF too
  std::vector<std::string_view> sourceRing(kLookAhead);
  SourceLineReader reader{text};
  std::size_t sourceRead = 0;
  auto source = [&](std::size_t i) {
    for (; sourceRead <= i; ++sourceRead) sourceRing[sourceRead % kLookAhead] = reader.Next();
    return sourceRing[i % kLookAhead];
  };
  // Each source line as normalisation leaves it when it stands alone, made
  // only for lines that normalisation changes or drops.
  Normaliser normaliser(settings);
  // In a large book the second half of the lines is normalised beside the
  // matching, which then mostly finds them made when it gets there.
  constexpr std::size_t kLinesWorthAThread = 8192;
  LinesAhead ahead;
  ahead.first = sourceCount;
  std::thread helper;
  if (sourceCount >= kLinesWorthAThread) {
    ahead.first = sourceCount / 2;
    ahead.lines.resize(sourceCount - ahead.first);
    try {
      helper = std::thread(NormaliseLinesAhead, text, std::cref(settings), std::ref(ahead));
    } catch (const std::system_error&) {
      ahead.first = sourceCount;  // no thread to be had: the matching makes every line
    }
  }
  struct StopHelper {
    LinesAhead& ahead;
    std::thread& helper;
    ~StopHelper() {
      ahead.stop.store(true, std::memory_order_relaxed);
      if (helper.joinable()) helper.join();
    }
  } stopHelper{ahead, helper};
  // Short lines recur (blank lines, table rows, enemies): each of them is
  // normalised once, however often it is written.  The first few thousand
  // kept are enough for that, and a book of short lines that never recur
  // does not keep a copy of each.
  constexpr std::size_t kRecurringLine = 48;
  constexpr std::size_t kRecurringKept = 4096;
  std::unordered_map<std::string_view, std::string> recurring;  // views of `text`
  std::vector<std::string> alone(kLookAhead);
  std::vector<const std::string*> aloneText(kLookAhead, nullptr);
  std::vector<std::size_t> aloneLine(kLookAhead, SIZE_MAX);
  auto matches = [&](std::size_t i, std::string_view line) {
    const std::string_view written = source(i);
    if (written == line) return true;
    const std::size_t slot = i % kLookAhead;
    if (aloneLine[slot] != i) {
      if (i >= ahead.first && i - ahead.first < ahead.ready.load(std::memory_order_acquire)) {
        aloneText[slot] = &ahead.lines[i - ahead.first];
      } else {
        const auto kept = written.size() <= kRecurringLine ? recurring.find(written) : recurring.end();
        if (kept != recurring.end()) {
          aloneText[slot] = &kept->second;
        } else {
          const bool keep = written.size() <= kRecurringLine && recurring.size() < kRecurringKept;
          std::string& made = keep ? recurring[written] : alone[slot];
          NormaliseLineAlone(normaliser, written, made);
          aloneText[slot] = &made;
        }
      }
      aloneLine[slot] = i;
    }
    return *aloneText[slot] == line;
  };
  std::vector<std::size_t> origins;
  origins.reserve(CountByte(normalised, '\n') + 1);
  std::size_t next = 0;
  const std::size_t last = sourceCount - 1;
  for (std::size_t start = 0; start < normalised.size();) {
    std::size_t lf = normalised.find('\n', start);
    std::size_t end = lf == std::string_view::npos ? normalised.size() : lf;
    std::string_view line = normalised.substr(start, end - start);
    // From the last source line on, a match and a miss both give the last line.
    std::size_t match = std::min(next, last);
    if (next < last) {
      while (match < sourceCount && match < next + kLookAhead && !matches(match, line)) ++match;
      if (match >= sourceCount || match >= next + kLookAhead) match = next;
    }
    origins.push_back(match);
    next = match + 1;
    if (lf == std::string_view::npos) break;
    start = lf + 1;
  }
  return origins;
}

}  // namespace tw
