#include "conversion/goto_marks.h"

#include <array>
#include <cstring>

#include "text/text.h"

namespace tw {
namespace {

void AddWord(std::vector<std::string>& words, std::string_view entry) {
  std::string_view word = TrimBlanks(entry);
  if (!word.empty()) words.emplace_back(word);
}

bool EndsWithAt(std::string_view text, std::size_t end, std::string_view word) {
  return word.size() <= end && std::memcmp(text.data() + end - word.size(), word.data(), word.size()) == 0;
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
  // Only words whose last byte matches can end at a given place.
  std::array<bool, 256> lastByte{};
  for (const std::string& w : words) {
    if (!w.empty()) lastByte[static_cast<unsigned char>(w.back())] = true;
  }
  auto wordEndsAt = [&](std::size_t end) {
    if (end == 0 || !lastByte[static_cast<unsigned char>(text[end - 1])]) return false;
    for (const std::string& w : words) {
      if (!w.empty() && EndsWithAt(text, end, w)) return true;
    }
    return false;
  };
  std::string out;
  out.reserve(text.size() + text.size() / 64);
  std::size_t done = 0;
  for (std::size_t j = 1; j < text.size(); ++j) {
    if (!IsDigit(text[j])) continue;
    const char before = text[j - 1];
    if (IsDigit(before) || before == '>') continue;
    const char* mark = nullptr;
    if (before == ' ') {
      if (wordEndsAt(j - 1)) mark = ">";
    } else if (wordEndsAt(j)) {
      mark = " >";
    }
    if (mark == nullptr) continue;
    out.append(text.substr(done, j - done));
    out.append(mark);
    done = j;
  }
  out.append(text.substr(done));
  return out;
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
