#include "text/line_index.h"

#include <algorithm>
#include <atomic>
#include <bit>

#include "text/byte_bits.h"
#include "text/text.h"

namespace tw {
namespace {

constexpr std::size_t kWordBits = 64;
constexpr std::size_t kBlockWords = 8;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

std::uint64_t BitsBelow(std::size_t bit) { return (std::uint64_t{1} << bit) - 1; }  // bit below 64

std::size_t SetBits(std::uint64_t word) { return static_cast<std::size_t>(std::popcount(word)); }

// The LFs before `offset` (at most the indexed length).
std::size_t BreaksBefore(const LineIndex& index, std::size_t offset) {
  const std::size_t word = offset / kWordBits;
  std::size_t breaks = index.breaksBefore[word / kBlockWords];
  for (std::size_t w = word / kBlockWords * kBlockWords; w < word; ++w) breaks += SetBits(index.breaks[w]);
  return breaks + SetBits(index.breaks[word] & BitsBelow(offset % kWordBits));
}

// The LFs at `from` and after it, before `to` (from <= to <= the indexed length).
std::size_t BreaksBetween(const LineIndex& index, std::size_t from, std::size_t to) {
  std::size_t word = from / kWordBits;
  const std::size_t last = to / kWordBits;
  const std::uint64_t first = index.breaks[word] & ~BitsBelow(from % kWordBits);
  if (word == last) return SetBits(first & BitsBelow(to % kWordBits));
  std::size_t breaks = SetBits(first);
  while (++word < last) breaks += SetBits(index.breaks[word]);
  return breaks + SetBits(index.breaks[last] & BitsBelow(to % kWordBits));
}

// The offset of the first LF at or after `offset`, or kNone.
std::size_t NextBreak(const LineIndex& index, std::size_t offset) {
  std::size_t word = offset / kWordBits;
  if (word >= index.breaks.size()) return kNone;
  std::uint64_t bits = index.breaks[word] & (~std::uint64_t{0} << (offset % kWordBits));
  while (bits == 0) {
    if (++word == index.breaks.size()) return kNone;
    bits = index.breaks[word];
  }
  return word * kWordBits + static_cast<std::size_t>(std::countr_zero(bits));
}

// The offset of LF number `n` (0-based; below the count of LFs).
std::size_t NthBreak(const LineIndex& index, std::size_t n) {
  // The last block with at most n LFs before it holds LF n.
  const auto after = std::upper_bound(index.breaksBefore.begin(), index.breaksBefore.end(), n);
  std::size_t word = static_cast<std::size_t>(after - index.breaksBefore.begin() - 1) * kBlockWords;
  std::size_t left = n - index.breaksBefore[word / kBlockWords];
  for (;; ++word) {
    const std::size_t here = SetBits(index.breaks[word]);
    if (left < here) break;
    left -= here;
  }
  std::uint64_t bits = index.breaks[word];
  for (; left > 0; --left) bits &= bits - 1;
  return word * kWordBits + static_cast<std::size_t>(std::countr_zero(bits));
}

// A line found: where it starts and the LF that ends it (kNone for none).
struct FoundLine {
  std::uint64_t index = 0;
  std::size_t line = 0, start = 0, lf = 0;
};

// Two remembered lines a thread: the check walks two indexes side by side.
FoundLine& Remembered(std::uint64_t id) {
  thread_local FoundLine last[2];
  return last[id % 2];
}

}  // namespace

std::size_t LineIndex::Start(std::size_t i) const {
  if (i == 0) return 0;
  const FoundLine& last = Remembered(id);
  if (last.index == id && last.line == i) return last.start;
  if (last.index == id && last.line + 1 == i && last.lf != kNone) return last.lf + 1;
  return NthBreak(*this, i - 1) + 1;
}

std::string_view LineIndex::operator[](std::size_t i) const {
  if (i >= count) return {};
  FoundLine& last = Remembered(id);
  if (last.index != id || last.line != i) {
    const std::size_t start = Start(i);
    last = {id, i, start, NextBreak(*this, start)};
  }
  std::size_t end = i + 1 < count ? last.lf : text.size();
  if (i + 1 == count && end > last.start && text[end - 1] == '\n') --end;
  return text.substr(last.start, end - last.start);
}

std::size_t LineIndex::LineOf(std::size_t offset) const {
  if (count == 0) return 0;
  return std::min(BreaksBefore(*this, std::min(offset, bytes)), count - 1);
}

std::size_t CountLines(std::string_view text) {
  return CountByte(text, '\n') + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

LineIndex IndexLines(std::string_view text) {
  static std::atomic<std::uint64_t> made{0};
  LineIndex index;
  index.text = text;
  index.bytes = text.size();
  index.id = ++made;
  index.breaks.assign(text.size() / kWordBits + 1, 0);
  static_assert(ByteBlocks::kBlock == kWordBits);
  ByteBlocks lfs(text, '\n');
  std::size_t at = 0;
  for (std::uint64_t bits = 0; lfs.Next(at, bits);) index.breaks[at / kWordBits] = bits;
  const std::size_t blocks = (index.breaks.size() + kBlockWords - 1) / kBlockWords;
  index.breaksBefore.reserve(blocks + 1);
  std::size_t breaks = 0;
  for (std::size_t w = 0; w < index.breaks.size(); ++w) {
    if (w % kBlockWords == 0) index.breaksBefore.push_back(breaks);
    breaks += SetBits(index.breaks[w]);
  }
  index.breaksBefore.push_back(breaks);
  index.count = breaks + (text.empty() || text.back() == '\n' ? 0 : 1);
  return index;
}

std::size_t LineCursor::LineOf(std::size_t offset) {
  // Counting on costs a word a 64 bytes; counting anew, up to a block's words.
  constexpr std::size_t kCountedOn = kBlockWords * kWordBits;
  const LineIndex& index = *index_;
  if (index.count == 0) return 0;
  offset = std::min(offset, index.bytes);
  if (offset >= offset_ && offset - offset_ <= kCountedOn) {
    breaks_ += BreaksBetween(index, offset_, offset);
  } else {
    breaks_ = BreaksBefore(index, offset);
  }
  offset_ = offset;
  return std::min(breaks_, index.count - 1);
}

}  // namespace tw
