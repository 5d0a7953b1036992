// Fight and luck checks: enemies and luck tests that got no mark.
#include <algorithm>
#include <array>

#include "conversion/book_check_book.h"
#include "text/codepage.h"
#include "text/text.h"

namespace tw {
namespace {

bool IsUpperLetter(char c) {
  auto b = static_cast<unsigned char>(c);
  return (b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7);
}

// Where `word` (in capitals) stands in `upper` followed by a score: blanks,
// maybe ":" or "=", blanks, a digit.  kNotFound when nowhere.
std::size_t WordWithScore(std::string_view upper, std::string_view word) {
  if (word.empty()) return kNotFound;
  for (std::size_t at = FindText(upper, word); at != kNotFound; at = FindText(upper, word, at + 1)) {
    std::size_t i = at + word.size();
    while (i < upper.size() && upper[i] == ' ') ++i;
    if (i < upper.size() && (upper[i] == ':' || upper[i] == '=')) ++i;
    while (i < upper.size() && upper[i] == ' ') ++i;
    if (i < upper.size() && IsDigit(upper[i])) return at;
  }
  return kNotFound;
}

// A word in capitals, other than `stamina`, followed by a score: the skill
// word of another book ("STRENGTH: 7", "COMBAT SKILL 15").
std::string OtherSkillWord(std::string_view line, std::string_view stamina) {
  for (std::size_t i = 0; i < line.size();) {
    if (!IsUpperLetter(line[i]) || (i > 0 && IsUpperLetter(line[i - 1]))) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && (IsUpperLetter(line[end]) || line[end] == ' ')) ++end;
    std::string_view words = TrimTrailingBlanks(line.substr(i, end - i));
    std::size_t j = i + words.size();
    while (j < line.size() && (line[j] == ' ' || line[j] == ':' || line[j] == '=')) ++j;
    if (words.size() >= 3 && j < line.size() && IsDigit(line[j]) && words.find(stamina) == std::string_view::npos) {
      const std::size_t blank = words.rfind(' ');  // the name may stand before the word
      return std::string(blank == std::string_view::npos ? words : words.substr(blank + 1));
    }
    i = end > i ? end : i + 1;
  }
  return "";
}

// What lies between or after the two words that is not a score.
std::string NotAScore(std::string_view line, std::string_view upper, std::string_view skill, std::string_view stamina) {
  std::size_t d = FindText(upper, skill);
  std::size_t t = FindText(upper, stamina);
  if (d == kNotFound || t == kNotFound) return "";
  std::size_t a = d + skill.size();
  if (a < line.size() && line[a] == ':') ++a;
  std::size_t b = t + stamina.size();
  if (b < line.size() && line[b] == ':') ++b;
  // Between the words anything but a score counts; after them only marks
  // such as ")" or ".", since a story may go on after an enemy's scores.
  std::string between, after;
  if (t > a) {
    for (char c : line.substr(a, t - a)) {
      if (!IsDigit(c) && c != ' ') between.push_back(c);
    }
  }
  if (!between.empty()) return between;
  for (char c : line.substr(b)) {
    if (IsUpperLetter(UpperByte(c))) return "";
    if (!IsDigit(c) && c != ' ') after.push_back(c);
  }
  return after;
  return "";
}

void CheckFights(const CheckedBook& book, std::vector<Finding>& findings) {
  const ConversionSettings& s = *book.settings;
  if (s.skillWord.empty() || s.staminaWord.empty()) return;
  const std::string skill = UpperText(s.skillWord), stamina = UpperText(s.staminaWord);
  std::vector<bool> fight(book.normLines.size(), false);
  for (std::size_t j = 0; j < book.markedToNorm.size() && j < book.markedLines.size(); ++j) {
    std::string_view line = book.markedLines[j];
    if (!line.empty() && line[0] == '^' && book.markedToNorm[j] < fight.size()) fight[book.markedToNorm[j]] = true;
  }
  auto report = [&](std::size_t normLine, std::string_view needle, const std::string& reason) {
    findings.push_back(FindingAt(book, RawLineOfNorm(book, normLine), needle, Severity::Warning, "fight-missed",
                                 "this enemy did not become a fight: " + reason,
                                 "write the enemy on one line, as in \"GOBLIN " + Windows1252ToUtf8(skill) + " 5 " +
                                     Windows1252ToUtf8(stamina) + " 4\""));
  };
  for (std::size_t i = 0; i < book.normLines.size(); ++i) {
    if (fight[i]) continue;
    std::string_view line = book.normLines[i];
    // Every finding below needs the stamina word on the line: most lines are
    // passed over without a copy in capitals.
    if (FindUpperText(line, stamina) == kNotFound) continue;
    const std::string upper = UpperText(line);
    const bool hasSkill = FindText(upper, skill) != kNotFound;
    const bool hasStamina = FindText(upper, stamina) != kNotFound;
    if (hasSkill && hasStamina && line.find('|') != std::string_view::npos) {
      report(i, "|", "table bars \"|\" stand between the words and the scores");
      continue;
    }
    if (WordWithScore(upper, stamina) == kNotFound) continue;
    if (hasSkill) {
      std::string odd = NotAScore(line, upper, skill, stamina);
      if (!odd.empty()) report(i, s.skillWord, "text between or after the scores is not a number: " + Quote(odd));
      continue;
    }
    std::string other = OtherSkillWord(line, stamina);
    if (!other.empty()) {
      report(i, other, "it has " + Quote(other) + " where the skill word " + Quote(skill) + " is expected");
      continue;
    }
    // The skill score may stand on one of the two lines before.
    for (std::size_t back = 1; back <= 2 && back <= i; ++back) {
      const std::string before = UpperText(book.normLines[i - back]);
      if (!fight[i - back] && WordWithScore(before, skill) != kNotFound && FindText(before, stamina) == kNotFound) {
        report(i - back, s.skillWord, "the scores are spread over lines");
        break;
      }
    }
  }
}

bool IsLooseByte(char c) { return c == ' ' || c == '-' || c == ',' || c == '\t' || c == '\x96' || c == '\x97'; }

// Whether every byte of `key` occurs in `text`: a line that lacks one cannot
// hold the phrase, however it is spaced.
bool HoldsEveryByte(std::string_view text, std::string_view key) {
  std::array<bool, 256> seen{};
  for (char c : text) seen[static_cast<unsigned char>(c)] = true;
  for (char c : key) {
    if (!seen[static_cast<unsigned char>(c)]) return false;
  }
  return true;
}

// The luck phrase written with other blanks, hyphens or commas.
void CheckLuck(const CheckedBook& book, std::vector<Finding>& findings) {
  const std::string phrase = LowerText(book.settings->luckPhrase);
  std::string key;
  for (char c : phrase) {
    if (!IsLooseByte(c)) key.push_back(c);
  }
  if (key.size() < 2) return;
  std::string loose;
  std::vector<std::size_t> origin;
  for (std::size_t i = 0; i < book.normLines.size(); ++i) {
    const std::string lower = LowerText(book.normLines[i]);
    if (!HoldsEveryByte(lower, key)) continue;
    loose.clear();
    origin.clear();
    for (std::size_t k = 0; k < lower.size(); ++k) {
      if (IsLooseByte(lower[k])) continue;
      loose.push_back(lower[k]);
      origin.push_back(k);
    }
    std::size_t looseCount = 0, exactCount = 0;
    std::size_t first = kNotFound;
    for (std::size_t at = FindText(loose, key); at != kNotFound; at = FindText(loose, key, at + key.size())) {
      if (first == kNotFound) first = at;
      ++looseCount;
    }
    if (looseCount == 0) continue;
    for (std::size_t at = FindText(lower, phrase); at != kNotFound; at = FindText(lower, phrase, at + phrase.size())) {
      ++exactCount;
    }
    if (looseCount <= exactCount) continue;
    const std::size_t start = origin[first], end = origin[first + key.size() - 1] + 1;
    std::string_view written = book.normLines[i].substr(start, end - start);
    findings.push_back(FindingAt(book, RawLineOfNorm(book, i), written, Severity::Warning, "luck-missed",
                                 Quote(written) + " is not the luck phrase " + Quote(book.settings->luckPhrase) +
                                     ", so it gets no luck test",
                                 "write it as " + Quote(book.settings->luckPhrase), NearRawOffset(start)));
  }
}

}  // namespace

void CheckFightsAndLuck(const CheckedBook& book, std::vector<Finding>& findings) {
  CheckFights(book, findings);
  CheckLuck(book, findings);
}

}  // namespace tw
