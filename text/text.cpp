#include "text/text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <limits>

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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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

// FindText on the text mapped through `table`.  Short patterns are compared
// byte by byte through the table; a long one could make that quadratic, so it
// is searched in a mapped copy instead.
std::size_t FindMapped(std::string_view text, std::string_view find, std::size_t from, const CaseTable& table) {
  constexpr std::size_t kLongestCompared = 32;
  if (from > text.size()) return kNotFound;
  if (find.empty()) return from;
  if (find.size() > kLongestCompared) return FindText(MapBytes(text, table), find, from);
  if (text.size() - from < find.size()) return kNotFound;
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const char first = find[0];
  const std::size_t last = text.size() - find.size();
  for (std::size_t i = from; i <= last; ++i) {
    if (table.map[in[i]] != first) continue;
    std::size_t k = 1;
    while (k < find.size() && table.map[in[i + k]] == find[k]) ++k;
    if (k == find.size()) return i;
  }
  return kNotFound;
}

}  // namespace

char UpperByte(char c) { return kUpper.map[static_cast<unsigned char>(c)]; }

char LowerByte(char c) { return kLower.map[static_cast<unsigned char>(c)]; }

std::string UpperText(std::string_view text) { return MapBytes(text, kUpper); }

std::string LowerText(std::string_view text) { return MapBytes(text, kLower); }

std::size_t FindUpperText(std::string_view text, std::string_view find, std::size_t from) {
  return FindMapped(text, find, from, kUpper);
}

std::size_t FindLowerText(std::string_view text, std::string_view find, std::size_t from) {
  return FindMapped(text, find, from, kLower);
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

std::size_t CountByte(std::string_view text, char c) {
  std::size_t n = 0;
  for (char x : text) n += (x == c);
  return n;
}

}  // namespace tw
