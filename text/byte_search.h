// Where the next byte of a kind stands in a text, looked for many bytes at a
// time: a word (or a block) of bytes that holds none is passed over whole.  Each
// search starts at `from` (at most the text's size) and gives the text's size
// when there is no such place, so that its result also ends the stretch of
// other bytes before it.  Header-only; pure functions, callable from any
// thread.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/byte_words.h"

namespace tw {

// The first place whose byte is one of `bytes`.
template <std::size_t N>
std::size_t FindAnyByte(std::string_view text, std::size_t from, const std::array<char, N>& bytes) {
  const char* const data = text.data();
  std::size_t i = from;
  for (; i + 8 <= text.size(); i += 8) {
    const std::uint64_t word = LoadEight(data + i);
    std::uint64_t marks = 0;
    for (char b : bytes) marks |= BytesEqual(word, static_cast<unsigned char>(b));
    if (marks != 0) return i + FirstMarkedByte(marks);
  }
  for (; i < text.size(); ++i) {
    if (std::find(bytes.begin(), bytes.end(), data[i]) != bytes.end()) return i;
  }
  return text.size();
}

// The first place whose byte is `stop`, or is one of `repeated` and the same
// as the byte before it.  `before` stands for the byte before `from`.
template <std::size_t N>
std::size_t FindByteOrRepeat(std::string_view text, std::size_t from, char stop, const std::array<char, N>& repeated,
                             char before) {
  const char* const data = text.data();
  std::size_t i = from;
  for (; i + 8 <= text.size(); i += 8) {
    const std::uint64_t word = LoadEight(data + i);
    // Each byte's predecessor in the same place of a second word.
    const std::uint64_t previous = (word << 8) | static_cast<unsigned char>(before);
    std::uint64_t marks = BytesEqual(word, static_cast<unsigned char>(stop));
    for (char r : repeated) {
      marks |= BytesEqual(word, static_cast<unsigned char>(r)) & BytesEqual(previous, static_cast<unsigned char>(r));
    }
    if (marks != 0) return i + FirstMarkedByte(marks);
    before = data[i + 7];
  }
  for (; i < text.size(); before = data[i++]) {
    const char c = data[i];
    if (c == stop || (c == before && std::find(repeated.begin(), repeated.end(), c) != repeated.end())) return i;
  }
  return text.size();
}

// The first place where `a` is followed by `b`.  Such pairs are rare in
// text, so blocks without one are passed over by a loop the compiler runs
// many bytes at a time.
inline std::size_t FindBytePair(std::string_view text, std::size_t from, char a, char b) {
  const char* const data = text.data();
  if (text.size() < 2) return text.size();
  const std::size_t end = text.size() - 1;  // a pair starts before the last byte
  constexpr std::size_t kBlock = 64;
  for (std::size_t at = from; at < end;) {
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
    for (std::size_t k = 0; k < block; ++k) {
      if (data[at + k] == a && data[at + k + 1] == b) return at + k;
    }
    at += block;
  }
  return text.size();
}

}  // namespace tw
