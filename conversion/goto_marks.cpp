#include "conversion/goto_marks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "conversion/marks.h"
#include "text/byte_words.h"
#include "text/growing_text.h"
#include "text/text.h"

namespace tw {
namespace {

void AddWord(std::vector<std::string>& words, std::string_view entry) {
  std::string_view word = TrimBlanks(entry);
  if (!word.empty()) words.emplace_back(word);
}

constexpr std::size_t kBlock = 32;

unsigned char IsDigitByte(unsigned char b) { return static_cast<unsigned char>(b - '0') < 10; }

// The loops over a block below are written without branches, so that the
// compiler can test many bytes at once.
bool HasDigit(const unsigned char* block) {
  unsigned char any = 0;
  for (std::size_t k = 0; k < kBlock; ++k) any |= IsDigitByte(block[k]);
  return any != 0;
}

// The marks of one block of the text: at each place, 1 where a mark goes
// before the byte, and whether it is " >" (a word right before) or ">" (a
// word and a blank before).
struct BlockMarks {
  unsigned char any[kBlock];
  unsigned char withBlank[kBlock];
};

// The delimiter words, and where they end in the text.
class WordEnds {
 public:
  explicit WordEnds(const std::vector<std::string>& words) {
    for (const std::string& w : words) {
      if (w.empty()) continue;
      words_.push_back(w);
      longest_ = std::max(longest_, w.size());
    }
  }

  std::size_t Longest() const { return longest_; }

  // A word ends right before position `end` of `text`.
  bool At(std::string_view text, std::size_t end) const {
    for (std::string_view w : words_) {
      if (w.size() <= end && text.substr(end - w.size(), w.size()) == w) return true;
    }
    return false;
  }

  // The marks of the kBlock places from p.  Reads back to p[-1 - Longest()].
  // Returns whether there is any.
  bool Marks(const unsigned char* p, BlockMarks& marks) const {
    // ends[k] is 1 where a word ends right before p[k - 1].
    unsigned char ends[kBlock + 1] = {};
    for (std::string_view w : words_) {
      unsigned char here[kBlock + 1];
      std::memset(here, 1, sizeof here);
      const unsigned char* from = p - 1 - w.size();
      for (std::size_t i = 0; i < w.size(); ++i) {
        const auto c = static_cast<unsigned char>(w[i]);
        for (std::size_t k = 0; k <= kBlock; ++k) here[k] &= from[k + i] == c;
      }
      for (std::size_t k = 0; k <= kBlock; ++k) ends[k] |= here[k];
    }
    // No word ends in a blank, a digit or ">" (those words take the passes),
    // so a word right before a digit is never a number's digit or an old mark.
    const unsigned char* before = p - 1;  // before[k] is the byte before place k
    unsigned char found = 0;
    for (std::size_t k = 0; k < kBlock; ++k) {
      const unsigned char digit = IsDigitByte(p[k]);
      const unsigned char direct = digit & ends[k + 1];
      const unsigned char afterBlank = digit & (before[k] == ' ') & ends[k];
      marks.any[k] = direct | afterBlank;
      marks.withBlank[k] = direct;
      found |= direct | afterBlank;
    }
    return found != 0;
  }

 private:
  std::vector<std::string_view> words_;
  std::size_t longest_ = 0;
};

// The mark before the byte at `at`, looked at on its own: 0 for none, 1 for
// ">" (a word and a blank before), 2 for " >" (a word right before).
int MarkAtOnePlace(std::string_view text, std::size_t at, const WordEnds& wordEnds) {
  const char before = text[at - 1];
  if (!IsDigit(text[at]) || IsDigit(before) || before == kGotoMark) return 0;
  if (before == ' ') return wordEnds.At(text, at - 1) ? 1 : 0;
  return wordEnds.At(text, at) ? 2 : 0;
}

}  // namespace

std::vector<std::string> ParseDelimiterList(std::string_view delimiters) {
  std::vector<std::string> words;
  if (delimiters.find(',') == std::string_view::npos) {
    AddWord(words, delimiters);
    return words;
  }
  std::size_t pos = 0;
  for (;;) {
    while (pos < delimiters.size() && delimiters[pos] == ' ') ++pos;
    std::size_t comma;
    if (pos < delimiters.size() && delimiters[pos] == '"') {
      // A quoted entry may hold commas; what follows the closing quote up to
      // the next comma is ignored.
      std::size_t close = delimiters.find('"', pos + 1);
      if (close == std::string_view::npos) close = delimiters.size();
      AddWord(words, delimiters.substr(pos + 1, close - pos - 1));
      comma = delimiters.find(',', close);
    } else {
      comma = delimiters.find(',', pos);
      AddWord(words, delimiters.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos));
    }
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  return words;
}

std::string InsertGotoMarksByPasses(std::string_view text, const std::vector<std::string>& words) {
  std::string out(text);
  for (char d = '0'; d <= '9'; ++d) {
    for (const std::string& w : words) {
      if (w.empty()) continue;
      out = ReplaceAll(out, w + d, w + " >" + d);
      out = ReplaceAll(out, w + " " + d, w + " >" + d);
    }
  }
  return out;
}

std::string InsertGotoMarksOnePass(std::string_view text, const std::vector<std::string>& words) {
  const WordEnds wordEnds(words);
  // The output keeps room for sixteen bytes and a mark ahead of what is
  // written, so that short pieces are copied sixteen bytes at once and a
  // mark is written as two bytes whatever its length.  The counts stay in
  // locals, which the byte writes into the buffer cannot touch, so the
  // compiler keeps them in registers.
  //
  // A further half of the text is reserved but never touched, so it costs
  // no memory unless used: the stages after this one insert their marks and
  // fight lines in place, and a book of enemy tables lengthens by a quarter.
  constexpr std::size_t kRoom = 32;
  GrowingText out(text.size() + text.size() / 2 + kRoom);
  char* base = out.Room(0, kRoom);
  std::size_t room = out.size();
  std::size_t written = 0;
  std::size_t done = 0;
  auto copy = [&](std::size_t bytes) {  // the next `bytes` of the text
    if (room - written < bytes + kRoom) {
      base = out.Room(written, bytes + kRoom);
      room = out.size();
    }
    if (bytes <= 16 && text.size() - done >= 16) {
      std::memcpy(base + written, text.data() + done, 16);
    } else {
      std::memcpy(base + written, text.data() + done, bytes);
    }
    written += bytes;
    done += bytes;
  };
  auto insert = [&](std::size_t at, bool withBlank) {
    copy(at - done);
    base[written] = withBlank ? ' ' : kGotoMark;
    base[written + 1] = kGotoMark;
    written += withBlank ? 2 : 1;
  };
  auto markOnePlace = [&](std::size_t at) {
    if (const int mark = MarkAtOnePlace(text, at, wordEnds)) insert(at, mark == 2);
  };

  // Blocks without a digit are passed at once; in the others, the marks of
  // the whole block are found together.  The places too near the start to
  // look back over the longest word, and the last block's, are looked at one
  // by one.
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t firstBlock = std::min(wordEnds.Longest() + 1, text.size());
  std::size_t j = 1;
  for (; j < firstBlock; ++j) markOnePlace(j);
  BlockMarks marks;
  for (; text.size() >= kBlock && j <= text.size() - kBlock; j += kBlock) {
    if (!HasDigit(in + j) || !wordEnds.Marks(in + j, marks)) continue;
    for (std::size_t k = 0; k < kBlock; k += 8) {
      for (std::uint64_t lanes = LoadEight(marks.any + k); lanes != 0; lanes &= lanes - 1) {
        const std::size_t at = k + FirstMarkedByte(lanes);
        insert(j + at, marks.withBlank[at] != 0);
      }
    }
  }
  for (; j < text.size(); ++j) markOnePlace(j);
  // The rest, a cache-sized piece at a time.
  while (done < text.size()) copy(std::min(text.size() - done, GrowingText::kPiece));
  return out.Take(written);
}

std::string InsertGotoMarks(std::string_view text, std::string_view delimiters) {
  std::vector<std::string> words = ParseDelimiterList(delimiters);
  if (words.empty()) return std::string(text);
  for (const std::string& w : words) {
    // A word that holds a digit or ">" can match inside marks made for
    // another word: only the passes give the exact result then.
    if (w.find_first_of("0123456789>") != std::string::npos) return InsertGotoMarksByPasses(text, words);
  }
  return InsertGotoMarksOnePass(text, words);
}

}  // namespace tw
