#include "text/text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>

#include "text/byte_words.h"

namespace tw {

namespace {

// How common a byte is in prose, higher for more common: the search looks for
// the least common byte of the pattern first.
constexpr std::array<unsigned char, 256> MakeCommonness() {
  std::array<unsigned char, 256> t{};
  for (int b = 0; b < 256; ++b) t[static_cast<std::size_t>(b)] = 10;
  for (int b = 'A'; b <= 'Z'; ++b) t[static_cast<std::size_t>(b)] = 100;
  for (int b = 'a'; b <= 'z'; ++b) t[static_cast<std::size_t>(b)] = 150;
  for (const char* c = "etaoinshrdlu"; *c != '\0'; ++c) t[static_cast<unsigned char>(*c)] = 200;
  for (int b = '0'; b <= '9'; ++b) t[static_cast<std::size_t>(b)] = 90;
  for (const char* c = ".,'"; *c != '\0'; ++c) t[static_cast<unsigned char>(*c)] = 110;
  for (const char* c = "\"-:;!?()"; *c != '\0'; ++c) t[static_cast<unsigned char>(*c)] = 60;
  t['\n'] = 120;
  t[' '] = 255;
  return t;
}

constexpr std::array<unsigned char, 256> kCommonness = MakeCommonness();

// glibc's memmem is worst-case linear (two-way) and fast on short needles.
// It is called on bounded windows that overlap by the needle's length less
// one, so a search costs what it reads up to the match even where memmem
// looks at its whole range first (as sanitizers do).
std::size_t FindByMemmem(std::string_view text, std::string_view find, std::size_t from) {
  const char* base = text.data();
  const std::size_t step = std::max<std::size_t>(std::size_t{1} << 16, find.size());
#ifndef __GLIBC__
  // No memmem in this C library: Boyer-Moore-Horspool, built once for every
  // window.  It skips ahead on the usual texts; unlike memmem it is not linear
  // on every contrived needle.
  const std::boyer_moore_horspool_searcher searcher(find.begin(), find.end());
#endif
  for (std::size_t pos = from; text.size() - pos >= find.size(); pos += step) {
    const std::size_t window = std::min(text.size() - pos, step + find.size() - 1);
#ifdef __GLIBC__
    const void* hit = memmem(base + pos, window, find.data(), find.size());
    if (hit) return static_cast<std::size_t>(static_cast<const char*>(hit) - base);
#else
    const char* hit = std::search(base + pos, base + pos + window, searcher);
    if (hit != base + pos + window) return static_cast<std::size_t>(hit - base);
#endif
    if (window < step + find.size() - 1) break;  // that window reached the end
  }
  return kNotFound;
}

}  // namespace

std::size_t FindText(std::string_view text, std::string_view find, std::size_t from) {
  if (from > text.size()) return kNotFound;
  if (find.empty()) return from;
  const char* base = text.data();
  if (find.size() == 1) {
    const void* hit = std::memchr(base + from, find[0], text.size() - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - base) : kNotFound;
  }
  if (text.size() - from < find.size()) return kNotFound;
  // memchr for the pattern's least common byte skips most of the text at
  // memory speed.  When that byte turns out to be common in this text, the
  // checks of its places would cost more than they save, and the search goes
  // on with memmem, so it stays worst-case linear.
  std::size_t anchor = 0;
  for (std::size_t k = 1; k < find.size(); ++k) {
    if (kCommonness[static_cast<unsigned char>(find[k])] < kCommonness[static_cast<unsigned char>(find[anchor])]) {
      anchor = k;
    }
  }
  const std::size_t last = text.size() - find.size();  // the last start that fits
  std::size_t start = from;
  std::size_t checks = 0;
  while (start <= last) {
    const void* hit = std::memchr(base + start + anchor, find[anchor], last - start + 1);
    if (hit == nullptr) return kNotFound;
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - base) - anchor;
    if (base[at] == find[0] && base[at + find.size() - 1] == find.back() &&
        std::memcmp(base + at, find.data(), find.size()) == 0) {
      return at;
    }
    start = at + 1;
    // Places more often than one in 16 bytes, or checks that would cost more
    // than twice what was skipped: memmem does better from here.
    ++checks;
    if (checks > 8 + (start - from) / 16 || checks * find.size() > 2 * (start - from) + 8 * find.size()) {
      return FindByMemmem(text, find, start);
    }
  }
  return kNotFound;
}

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
  std::size_t hit = find.empty() ? kNotFound : FindText(text, find);
  if (hit == kNotFound) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t done = 0;
  while (hit != kNotFound) {
    out.append(text.substr(done, hit - done));
    out.append(replacement);
    done = hit + find.size();
    hit = FindText(text, find, done);
  }
  out.append(text.substr(done));
  return out;
}

std::size_t ReplaceAllInPlace(std::string& text, std::string_view find, std::string_view replacement) {
  if (find.empty()) return 0;
  if (find.size() == 1 && replacement.size() == 1) {
    // memchr skips a text without the byte; from its first place on, blocks
    // without branches and with a one-byte count let the compiler do many
    // bytes at a time.
    const char from = find[0];
    const char to = replacement[0];
    char* const end = text.data() + text.size();
    char* p = static_cast<char*>(std::memchr(text.data(), from, text.size()));
    if (p == nullptr) return 0;
    std::size_t count = 0;
    while (p < end) {
      const std::size_t block = std::min<std::size_t>(static_cast<std::size_t>(end - p), 255);
      unsigned char hits = 0;
      for (std::size_t j = 0; j < block; ++j) {
        const bool hit = p[j] == from;
        hits = static_cast<unsigned char>(hits + hit);
        p[j] = hit ? to : p[j];
      }
      count += hits;
      p += block;
    }
    return count;
  }
  std::size_t hit = FindText(text, find);
  if (hit == kNotFound) return 0;
  std::size_t count = 0;
  if (replacement.size() > find.size()) {
    std::string out;
    out.reserve(text.size() + (replacement.size() - find.size()) * 16);
    std::size_t done = 0;
    for (; hit != kNotFound; hit = FindText(text, find, done)) {
      out.append(text, done, hit - done);
      out.append(replacement);
      done = hit + find.size();
      ++count;
    }
    out.append(text, done);
    text.swap(out);
    return count;
  }
  // The written end never passes the next byte to be searched, so the text
  // can be compacted where it lies.
  char* base = text.data();
  std::size_t written = 0;
  std::size_t done = 0;
  for (; hit != kNotFound; hit = FindText(text, find, done)) {
    if (written != done) std::memmove(base + written, base + done, hit - done);
    written += hit - done;
    std::memcpy(base + written, replacement.data(), replacement.size());
    written += replacement.size();
    done = hit + find.size();
    ++count;
  }
  if (written != done) std::memmove(base + written, base + done, text.size() - done);
  written += text.size() - done;
  text.resize(written);
  return count;
}

std::string ReplaceUntilGone(std::string_view text, std::string_view find, std::string_view replacement) {
  std::string current(text);
  if (find.empty()) return current;
  while (FindText(current, find) != kNotFound) {
    std::string next = ReplaceAll(current, find, replacement);
    if (next.size() >= current.size()) return next;  // would never end
    current = std::move(next);
  }
  return current;
}

std::string NumberText(std::int64_t n) { return std::to_string(n); }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::int64_t NumberValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i >= text.size() || !IsDigit(text[i])) return 0;
  // Accumulate the magnitude as unsigned; saturate once it passes 2^63.
  constexpr std::uint64_t kLimit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
  std::uint64_t magnitude = 0;
  bool saturated = false;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    if (saturated) continue;
    std::uint64_t digit = static_cast<std::uint64_t>(text[i] - '0');
    if (magnitude > (kLimit - digit) / 10) {
      saturated = true;
    } else {
      magnitude = magnitude * 10 + digit;
    }
  }
  if (!saturated && i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1])) {
    ++i;
    // Round half to even on the decimal digits: compare the fraction with .5.
    int first = text[i] - '0';
    bool restNonZero = false;
    for (std::size_t j = i + 1; j < text.size() && IsDigit(text[j]); ++j) {
      if (text[j] != '0') restNonZero = true;
    }
    bool roundUp = first > 5 || (first == 5 && (restNonZero || (magnitude % 2) == 1));
    if (roundUp) {
      if (magnitude >= kLimit) saturated = true;
      else ++magnitude;
    }
  }
  if (saturated || magnitude >= kLimit) {
    return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
  }
  if (negative) return -static_cast<std::int64_t>(magnitude);
  return static_cast<std::int64_t>(magnitude);
}

namespace {

// Windows-1252 case mapping, one table per direction, so that whole texts map
// without a branch per byte.
constexpr unsigned char UpperOf(unsigned char b) {
  if (b >= 'a' && b <= 'z') return static_cast<unsigned char>(b - 32);
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<unsigned char>(b - 32);
  switch (b) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return b;
  }
}

constexpr unsigned char LowerOf(unsigned char b) {
  if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>(b + 32);
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<unsigned char>(b + 32);
  switch (b) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return b;
  }
}

struct CaseTable {
  char map[256];
};

template <unsigned char (*Map)(unsigned char)>
constexpr CaseTable MakeCaseTable() {
  CaseTable t{};
  for (int b = 0; b < 256; ++b) t.map[b] = static_cast<char>(Map(static_cast<unsigned char>(b)));
  return t;
}

constexpr CaseTable kUpper = MakeCaseTable<UpperOf>();
constexpr CaseTable kLower = MakeCaseTable<LowerOf>();

std::string MapBytes(std::string_view text, const CaseTable& table) {
  std::string out(text.size(), '\0');
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = table.map[in[i]];
  return out;
}

// The bytes that a case table maps to each byte: none (a capital under the
// small-letter mapping), one, or two (both cases of a letter).
struct Preimages {
  unsigned char count[256];
  unsigned char bytes[256][2];
  unsigned char commonness[256];  // of the most common of them
};

constexpr Preimages MakePreimages(const CaseTable& table) {
  Preimages p{};
  for (int b = 0; b < 256; ++b) {
    const auto to = static_cast<unsigned char>(table.map[b]);
    p.bytes[to][p.count[to]++] = static_cast<unsigned char>(b);  // a third would not compile
    p.commonness[to] = std::max(p.commonness[to], kCommonness[static_cast<std::size_t>(b)]);
  }
  return p;
}

constexpr Preimages kUpperPreimages = MakePreimages(kUpper);
constexpr Preimages kLowerPreimages = MakePreimages(kLower);

const CaseTable& TableOf(bool upper) { return upper ? kUpper : kLower; }
const Preimages& PreimagesOf(bool upper) { return upper ? kUpperPreimages : kLowerPreimages; }

// A byte of a pattern is matched in either of the bytes that map to it by
// setting the bits in which they differ before comparing: (b | fold) == want.
// That is exact where they differ in one bit; only the two forms of y differ
// in two, and let two more bytes through.
void FoldOf(unsigned char pattern, const Preimages& preimages, unsigned char& fold, unsigned char& want) {
  const unsigned char a = preimages.bytes[pattern][0];
  const unsigned char b = preimages.bytes[pattern][preimages.count[pattern] - 1];
  fold = static_cast<unsigned char>(a ^ b);
  want = static_cast<unsigned char>(a | fold);
}

CaseBlindPlan MakePlan(std::string_view find, bool upper) {
  const Preimages& preimages = PreimagesOf(upper);
  CaseBlindPlan plan;
  // The least common byte is looked for first, then the least common of the
  // others that differ from it: the same byte twice would let every place
  // through in a text where it recurs at that distance (a book of short
  // lines, for a pattern with two LFs).  A pattern of one byte, or of one
  // byte repeated, has it twice.
  int rarest = 256;
  for (std::size_t k = 0; k < find.size(); ++k) {
    const auto b = static_cast<unsigned char>(find[k]);
    if (preimages.count[b] == 0) plan.matchable = false;  // no byte maps to it
    if (preimages.commonness[b] < rarest) {
      plan.anchors[0] = k;
      rarest = preimages.commonness[b];
    }
  }
  const char anchorByte = find.empty() ? '\0' : find[plan.anchors[0]];
  plan.anchors[1] = plan.anchors[0];
  int second = 256;
  for (std::size_t k = 0; k < find.size(); ++k) {
    const auto b = static_cast<unsigned char>(find[k]);
    if (find[k] != anchorByte && preimages.commonness[b] < second) {
      plan.anchors[1] = k;
      second = preimages.commonness[b];
    }
  }
  if (second == 256) {
    // One byte throughout: its second place, if it has one.
    for (std::size_t k = 0; k < find.size(); ++k) {
      if (k != plan.anchors[0]) {
        plan.anchors[1] = k;
        break;
      }
    }
  }
  if (!plan.matchable || find.size() > kCaseBlindCompared) return plan;
  for (int a = 0; a < 2; ++a) {
    FoldOf(static_cast<unsigned char>(find[plan.anchors[a]]), preimages, plan.anchorFold[a], plan.anchorWant[a]);
  }
  // Bytes past the pattern's end are compared as fold 0xFF, want 0xFF, which
  // every byte passes.
  plan.fold.fill(~std::uint64_t{0});
  plan.want.fill(~std::uint64_t{0});
  for (std::size_t k = 0; k < find.size(); ++k) {
    unsigned char fold = 0;
    unsigned char want = 0;
    FoldOf(static_cast<unsigned char>(find[k]), preimages, fold, want);
    if (std::popcount(fold) > 1) plan.foldsExactly = false;
    const int shift = static_cast<int>(8 * (k % 8));
    plan.fold[k / 8] = (plan.fold[k / 8] & ~(std::uint64_t{0xFF} << shift)) | (std::uint64_t{fold} << shift);
    plan.want[k / 8] = (plan.want[k / 8] & ~(std::uint64_t{0xFF} << shift)) | (std::uint64_t{want} << shift);
  }
  return plan;
}

// The high bit of each byte set where the eight starts from `start` have the
// anchor's byte in place.
std::uint64_t AnchorLanes(const unsigned char* start, const CaseBlindPlan& plan, int a) {
  const std::uint64_t x = LoadEight(start + plan.anchors[a]) | (kEachByte * plan.anchorFold[a]);
  return BytesEqual(x, plan.anchorWant[a]);
}

bool AnchorsMatch(const unsigned char* start, const CaseBlindPlan& plan) {
  return (start[plan.anchors[0]] | plan.anchorFold[0]) == plan.anchorWant[0] &&
         (start[plan.anchors[1]] | plan.anchorFold[1]) == plan.anchorWant[1];
}

// The first start in [first, last] where both anchors match, or last + 1.
// Eight starts at a time, so it stays near memory speed where the anchors are
// rare, and two anchors together seldom let a wrong place through.
std::size_t NextCandidate(const unsigned char* in, std::size_t first, std::size_t last, const CaseBlindPlan& plan) {
  std::size_t start = first;
  for (; start <= last && last - start >= 7; start += 8) {
    const std::uint64_t lanes = AnchorLanes(in + start, plan, 0) & AnchorLanes(in + start, plan, 1);
    if (lanes != 0) return start + FirstMarkedByte(lanes);
  }
  for (; start <= last; ++start) {
    if (AnchorsMatch(in + start, plan)) return start;
  }
  return last + 1;
}

// The pattern stands at `start`: eight bytes at a time where the text has
// room for whole words, through the table where the folded comparison is not
// exact or the text ends too soon.
bool MatchesAt(std::string_view text, std::size_t start, std::string_view find, const CaseBlindPlan& plan,
               const CaseTable& table) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data()) + start;
  const std::size_t words = (find.size() + 7) / 8;
  if (text.size() - start >= 8 * words) {
    for (std::size_t w = 0; w < words; ++w) {
      if (((LoadEight(in + 8 * w) | plan.fold[w]) ^ plan.want[w]) != 0) return false;
    }
    if (plan.foldsExactly) return true;
  }
  for (std::size_t k = 0; k < find.size(); ++k) {
    if (table.map[in[k]] != find[k]) return false;
  }
  return true;
}

// A long pattern is searched in mapped copies of growing windows, so that no
// place of the text is compared more than a bounded number of times.
std::size_t FindMappedInWindows(std::string_view text, std::string_view find, std::size_t from,
                                const CaseTable& table) {
  std::string window;
  std::size_t size = 8 * find.size();
  for (std::size_t pos = from; text.size() - pos >= find.size(); size *= 2) {
    const std::size_t length = std::min(text.size() - pos, size);
    window.resize(length);
    const auto* in = reinterpret_cast<const unsigned char*>(text.data() + pos);
    for (std::size_t i = 0; i < length; ++i) window[i] = table.map[in[i]];
    const std::size_t hit = FindText(window, find);
    if (hit != kNotFound) return pos + hit;
    if (pos + length == text.size()) break;
    pos += length - (find.size() - 1);  // the windows overlap so that no match falls between them
  }
  return kNotFound;
}

// FindText on the text mapped through the case table.  The candidates are the
// places where both anchor bytes stand, in either case; each is then compared
// whole, at most kCaseBlindCompared bytes.
std::size_t FindMapped(std::string_view text, std::string_view find, std::size_t from, bool upper,
                       const CaseBlindPlan& plan) {
  if (from > text.size()) return kNotFound;
  if (find.empty()) return from;
  if (text.size() - from < find.size() || !plan.matchable) return kNotFound;
  const CaseTable& table = TableOf(upper);
  if (find.size() > kCaseBlindCompared) return FindMappedInWindows(text, find, from, table);
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t last = text.size() - find.size();  // the last start that fits
  for (std::size_t start = NextCandidate(in, from, last, plan); start <= last;
       start = NextCandidate(in, start + 1, last, plan)) {
    if (MatchesAt(text, start, find, plan, table)) return start;
  }
  return kNotFound;
}

}  // namespace

char UpperByte(char c) { return kUpper.map[static_cast<unsigned char>(c)]; }

char LowerByte(char c) { return kLower.map[static_cast<unsigned char>(c)]; }

std::string UpperText(std::string_view text) { return MapBytes(text, kUpper); }

std::string LowerText(std::string_view text) { return MapBytes(text, kLower); }

std::size_t FindUpperText(std::string_view text, std::string_view find, std::size_t from) {
  return FindMapped(text, find, from, true, MakePlan(find, true));
}

std::size_t FindLowerText(std::string_view text, std::string_view find, std::size_t from) {
  return FindMapped(text, find, from, false, MakePlan(find, false));
}

CaseBlindPattern PrepareUpperFind(std::string_view find) { return {std::string(find), true, MakePlan(find, true)}; }

CaseBlindPattern PrepareLowerFind(std::string_view find) { return {std::string(find), false, MakePlan(find, false)}; }

std::size_t FindCaseBlind(std::string_view text, const CaseBlindPattern& pattern, std::size_t from) {
  return FindMapped(text, pattern.find, from, pattern.upper, pattern.plan);
}

std::string_view TrimLeadingBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return text.substr(i);
}

std::string_view TrimTrailingBlanks(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return text.substr(0, n);
}

std::string_view TrimBlanks(std::string_view text) { return TrimTrailingBlanks(TrimLeadingBlanks(text)); }

std::size_t CountByte(std::string_view text, char c) { return static_cast<std::size_t>(CountBytesWide(text, c)); }

}  // namespace tw
