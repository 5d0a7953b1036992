#include "text/line_index.h"

#include <algorithm>
#include <atomic>
#include <bit>

namespace tw {
namespace {

constexpr std::size_t kWordBits = 64;
constexpr std::size_t kBlockWords = 8;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The LFs before `offset` (at most the indexed length).
std::size_t BreaksBefore(const LineIndex& index, std::size_t offset) {
  const std::size_t word = offset / kWordBits;
  std::size_t breaks = index.breaksBefore[word / kBlockWords];
  for (std::size_t w = word / kBlockWords * kBlockWords; w < word; ++w) breaks += std::popcount(index.breaks[w]);
  const std::size_t bit = offset % kWordBits;
  if (bit != 0) breaks += std::popcount(index.breaks[word] & ((std::uint64_t{1} << bit) - 1));
  return breaks;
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
    const auto here = static_cast<std::size_t>(std::popcount(index.breaks[word]));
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

LineIndex IndexLines(std::string_view text) {
  static std::atomic<std::uint64_t> made{0};
  LineIndex index;
  index.text = text;
  index.bytes = text.size();
  index.id = ++made;
  index.breaks.assign(text.size() / kWordBits + 1, 0);
  for (std::size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n', lf + 1)) {
    index.breaks[lf / kWordBits] |= std::uint64_t{1} << (lf % kWordBits);
  }
  const std::size_t blocks = (index.breaks.size() + kBlockWords - 1) / kBlockWords;
  index.breaksBefore.reserve(blocks + 1);
  std::size_t breaks = 0;
  for (std::size_t w = 0; w < index.breaks.size(); ++w) {
    if (w % kBlockWords == 0) index.breaksBefore.push_back(breaks);
    breaks += static_cast<std::size_t>(std::popcount(index.breaks[w]));
  }
  index.breaksBefore.push_back(breaks);
  index.count = breaks + (text.empty() || text.back() == '\n' ? 0 : 1);
  return index;
}

}  // namespace tw
