#include "conversion/normalise_joined_words.h"

#include <cstring>

#include "text/byte_search.h"
#include "text/text.h"

namespace tw {
namespace {

// The first place from `from` on where `joined` occurs, as FindText finds
// it, found from the two letters where the words meet (joined[join - 1] and
// joined[join]): that pair is rare in text.  Should it come often, FindText
// goes on, so the search stays linear.
std::size_t FindJoinedWords(std::string_view text, std::string_view joined, std::size_t join, std::size_t from) {
  if (text.size() < joined.size() || from > text.size() - joined.size()) return kNotFound;
  // The pairs of an occurrence that fits in the text.
  const std::string_view pairs = text.substr(0, text.size() - joined.size() + join + 1);
  std::size_t checks = 0;
  for (std::size_t pair = FindBytePair(pairs, from + join - 1, joined[join - 1], joined[join]); pair < pairs.size();
       pair = FindBytePair(pairs, pair + 1, joined[join - 1], joined[join])) {
    const std::size_t start = pair + 1 - join;
    if (std::memcmp(text.data() + start, joined.data(), joined.size()) == 0) return start;
    if (++checks > 8 + (pair - from) / 16) return FindText(text, joined, start + 1);
  }
  return kNotFound;
}

}  // namespace

void SeparateJoinedWords(std::string& text, std::string_view first, std::string_view second) {
  const std::string joined = std::string(first) + std::string(second);
  const std::size_t join = first.size();
  std::size_t hit = FindJoinedWords(text, joined, join, 0);
  if (hit == kNotFound) return;
  // Room for a blank after every possible occurrence: only the pages written
  // are ever touched, and the text is built in one search.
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

}  // namespace tw
