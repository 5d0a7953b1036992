#include "conversion/luck_marks.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "conversion/marks.h"
#include "text/text.h"

namespace tw {
namespace {

// The search for the phrase, one place after another.  The next search
// starts at the phrase's last character, so occurrences that share only that
// character are both marked; a one-character phrase moves on by one so that
// each occurrence is marked once.
struct PhraseSearch {
  CaseBlindPattern phrase;
  std::size_t step;
};

PhraseSearch MakeSearch(std::string_view luckPhrase) {
  PhraseSearch search{PrepareLowerFind(LowerText(luckPhrase)), 0};
  search.step = std::max<std::size_t>(search.phrase.find.size() - 1, 1);
  return search;
}

// The marked text, with "<" before each of `places` (in order), then before
// each further place found from `from` on.
std::string MarkedCopy(std::string_view text, const PhraseSearch& search, const std::vector<std::size_t>& places,
                       std::size_t from) {
  std::string out;
  out.reserve(text.size() + places.size() + text.size() / 256);
  std::size_t done = 0;
  auto mark = [&](std::size_t hit) {
    out.append(text.substr(done, hit - done));
    out.push_back(kLuckMark);
    done = hit;
  };
  for (std::size_t hit : places) mark(hit);
  for (std::size_t hit = FindCaseBlind(text, search.phrase, from); hit != kNotFound;
       hit = FindCaseBlind(text, search.phrase, hit + search.step)) {
    mark(hit);
  }
  out.append(text.substr(done));
  return out;
}

}  // namespace

std::string InsertLuckMarks(std::string_view text, std::string_view luckPhrase) {
  if (luckPhrase.empty()) return std::string(text);
  return MarkedCopy(text, MakeSearch(luckPhrase), {}, 0);
}

void InsertLuckMarksInPlace(std::string& text, std::string_view luckPhrase) {
  if (luckPhrase.empty()) return;
  const PhraseSearch search = MakeSearch(luckPhrase);
  // The places are kept while they are few; past that, the text is copied,
  // so that the list never costs more memory than a part of the text.
  const std::size_t mostPlaces = text.size() / 16 + 16;
  std::vector<std::size_t> places;
  for (std::size_t hit = FindCaseBlind(text, search.phrase); hit != kNotFound;
       hit = FindCaseBlind(text, search.phrase, hit + search.step)) {
    places.push_back(hit);
    if (places.size() == mostPlaces) {
      text = MarkedCopy(text, search, places, hit + search.step);
      return;
    }
  }
  if (places.empty()) return;
  // From the last place back, each piece moves right by one more than the
  // number of places before it, and its mark goes right before it.
  std::size_t end = text.size();
  text.resize(text.size() + places.size());
  char* base = text.data();
  for (std::size_t k = places.size(); k-- > 0;) {
    const std::size_t at = places[k];
    std::memmove(base + at + k + 1, base + at, end - at);
    base[at + k] = kLuckMark;
    end = at;
  }
}

std::string LuckLogLine(std::string_view text) { return LuckLogLine(CountByte(text, kLuckMark)); }

std::string LuckLogLine(std::uint64_t luckMarks) {
  return "Inserted " + NumberText(static_cast<std::int64_t>(luckMarks)) + " Test-your-Luck marks";
}

}  // namespace tw
