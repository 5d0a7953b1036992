#include "text/text.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

namespace tw {

std::size_t FindText(std::string_view text, std::string_view find, std::size_t from) {
  if (from > text.size()) return kNotFound;
  if (find.empty()) return from;
  const char* base = text.data();
  if (find.size() == 1) {
    const void* hit = std::memchr(base + from, find[0], text.size() - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - base) : kNotFound;
  }
  // glibc's memmem is worst-case linear (two-way) and fast on short needles.
  // It is called on bounded windows that overlap by the needle's length less
  // one, so a search costs what it reads up to the match even where memmem
  // looks at its whole range first (as sanitizers do).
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

char UpperByte(char c) {
  auto b = static_cast<unsigned char>(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 32);
  switch (b) {
    case 0x9A: return static_cast<char>(0x8A);  // š
    case 0x9C: return static_cast<char>(0x8C);  // œ
    case 0x9E: return static_cast<char>(0x8E);  // ž
    case 0xFF: return static_cast<char>(0x9F);  // ÿ
    default: return c;
  }
}

char LowerByte(char c) {
  auto b = static_cast<unsigned char>(c);
  if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 32);
  switch (b) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
    default: return c;
  }
}

std::string UpperText(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperByte(c);
  return out;
}

std::string LowerText(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerByte(c);
  return out;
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
