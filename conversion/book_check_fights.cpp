// Fight and luck checks: enemies and luck tests that got no mark.
#include <algorithm>
#include <array>
#include <cstdint>

#include "conversion/book_check_book.h"
#include "conversion/fight_enemy_tables.h"
#include "conversion/marks.h"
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

// The rows of each enemy table that did not become fights because table
// bars stand between their fields.  (Other rows that are no fights are
// mostly the story going on where an empty line was dropped: they stay as
// they are.)  `firstRows` are the normalised lines right after the headers
// that the fight stage dropped.
void CheckEnemyTableRows(const CheckedBook& book, const std::vector<std::size_t>& firstRows,
                         const std::vector<bool>& fight, FindingList& findings) {
  const LineIndex& lines = book.normLines;
  for (std::size_t row : firstRows) {
    for (; row < lines.size() && !EndsEnemyTable(lines[row]); ++row) {
      if (fight[row] || lines[row].find('|') == std::string_view::npos) continue;
      findings.push_back(FindingAt(book, RawLineOfNorm(book, row), "|", Severity::Warning, "fight-missed",
                                   "this table row did not become a fight: table bars \"|\" stand between its fields",
                                   "write the row as a name and two numbers, as in " + Quote("GOBLIN 5 4")));
    }
  }
}

void CheckFights(const CheckedBook& book, FindingList& findings) {
  const ConversionSettings& s = *book.settings;
  if (s.skillWord.empty() || s.staminaWord.empty()) return;
  const std::string skill = UpperText(s.skillWord), stamina = UpperText(s.staminaWord);
  // The lines that became fights, and the tables: the fight stage drops
  // only their header lines, so a table starts where its map skips lines.
  std::vector<bool> fight(book.normLines.size(), false);
  std::vector<std::size_t> firstRows;
  LineWalk markedLines(book.markedLines);
  LineMapCursor markedToNorm(book.markedToNorm);
  for (std::size_t j = 0, next = 0; j < book.markedToNorm.size() && j < book.markedLines.size(); ++j) {
    const std::string_view line = markedLines.Next();
    const std::size_t normLine = markedToNorm[j];
    if (normLine > next) firstRows.push_back(normLine);
    next = normLine + 1;
    if (!line.empty() && line[0] == kFightMark && normLine < fight.size()) fight[normLine] = true;
  }
  CheckEnemyTableRows(book, firstRows, fight, findings);
  const std::string headerLine = skill + " " + stamina;
  auto report = [&](std::size_t normLine, std::string_view needle, const std::string& reason) {
    findings.push_back(FindingAt(book, RawLineOfNorm(book, normLine), needle, Severity::Warning, "fight-missed",
                                 "this enemy did not become a fight: " + reason,
                                 "write the enemy on one line, as in " +
                                     Quote("GOBLIN " + skill + " 5 " + stamina + " 4")));
  };
  // Every finding below needs the stamina word on the line: one search
  // through the whole text leads to the lines that hold it.
  if (stamina.find('\n') != std::string::npos) return;  // no line holds a line break
  const CaseBlindPattern staminaPattern = PrepareUpperFind(stamina);
  const std::string_view text = book.normalised;
  const LineIndex& lines = book.normLines;
  std::size_t i = 0;  // the line of the last place found
  auto searchFromNextLine = [&] {
    return ++i < lines.size() ? FindCaseBlind(text, staminaPattern, lines.Start(i)) : kNotFound;
  };
  for (std::size_t at = FindCaseBlind(text, staminaPattern); at != kNotFound; at = searchFromNextLine()) {
    i = lines.LineOf(at);
    if (fight[i]) continue;
    std::string_view line = book.normLines[i];
    const std::string upper = UpperText(line);
    const bool hasSkill = FindText(upper, skill) != kNotFound;
    const bool hasStamina = FindText(upper, stamina) != kNotFound;
    if (hasSkill && hasStamina && line.find('|') != std::string_view::npos) {
      report(i, "|", "table bars \"|\" stand between the words and the scores");
      continue;
    }
    if (WordWithScore(upper, stamina) == kNotFound) {
      // A header that the table pass does not take: blanks around it, or
      // the book's first line.  The rows under it stay text.
      const bool nearHeader = TrimBlanks(upper) == headerLine && (TrimBlanks(upper) != upper || i == 0);
      if (nearHeader && i + 1 < lines.size() && ScoresOfEnemyRow(TrimBlanks(book.normLines[i + 1]))) {
        findings.push_back(FindingAt(book, RawLineOfNorm(book, i), s.skillWord, Severity::Warning, "fight-missed",
                                     "the enemies under this table header did not become fights: " +
                                         std::string(i == 0 ? "the book's first line is not read as a header"
                                                            : "blanks stand before or after the header"),
                                     "write the header alone on its line, as " + Quote(headerLine) +
                                         (i == 0 ? ", after a line of its own" : "")));
      }
      continue;
    }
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

// Reads a text byte by byte, each lowered, passing over the loose bytes, and
// comes to `full` where a match of the key ends.  A line break starts it
// afresh, as the lines are searched one by one, and so does the caller after
// a match, as the search for the next one starts behind it.
struct LooseKeyAutomaton {
  std::vector<std::uint32_t> next;  // state * 256 + raw byte
  std::uint32_t full = 0;           // the size of the key
};

LooseKeyAutomaton MakeLooseKeyAutomaton(std::string_view key) {
  const auto m = static_cast<std::uint32_t>(key.size());
  // The key's own automaton over lowered bytes, each state falling back
  // along the longest border of the key read so far.
  std::vector<std::uint32_t> step(std::size_t{m} * 256, 0);
  step[static_cast<unsigned char>(key[0])] = 1;
  for (std::uint32_t j = 1, border = 0; j < m; ++j) {
    const auto c = static_cast<unsigned char>(key[j]);
    std::copy_n(step.begin() + std::size_t{border} * 256, 256, step.begin() + std::size_t{j} * 256);
    step[std::size_t{j} * 256 + c] = j + 1;
    border = step[std::size_t{border} * 256 + c];
  }
  LooseKeyAutomaton automaton{std::vector<std::uint32_t>(std::size_t{m} * 256), m};
  for (std::uint32_t j = 0; j < m; ++j) {
    for (int b = 0; b < 256; ++b) {
      const auto lowered = static_cast<unsigned char>(LowerByte(static_cast<char>(b)));
      std::uint32_t to = step[std::size_t{j} * 256 + lowered];
      if (IsLooseByte(static_cast<char>(lowered))) to = j;  // passed over
      if (b == '\n') to = 0;
      automaton.next[std::size_t{j} * 256 + static_cast<std::size_t>(b)] = to;
    }
  }
  return automaton;
}

// What the luck check needs of a line that holds the key loosely written.
struct LooseMatches {
  std::size_t line = SIZE_MAX;
  std::size_t count = 0;
  std::size_t firstEnd = 0;  // in the line, behind the first match
};

void ReportLooseLuck(const CheckedBook& book, const LooseMatches& matches, std::size_t keySize,
                     const CaseBlindPattern& exact, FindingList& findings) {
  std::string_view line = book.normLines[matches.line];
  // The exact phrases are counted only as far as the decision needs.
  std::size_t exactCount = 0;
  for (std::size_t at = FindCaseBlind(line, exact); at != kNotFound && exactCount < matches.count;
       at = FindCaseBlind(line, exact, at + exact.find.size())) {
    ++exactCount;
  }
  if (matches.count <= exactCount) return;
  // The first match starts at the key's first byte, counted back over the
  // bytes that are not loose.
  std::size_t start = matches.firstEnd;
  for (std::size_t kept = 0; kept < keySize; --start) {
    if (!IsLooseByte(LowerByte(line[start - 1]))) ++kept;
  }
  std::string_view written = line.substr(start, matches.firstEnd - start);
  findings.push_back(FindingAt(book, RawLineOfNorm(book, matches.line), written, Severity::Warning, "luck-missed",
                               Quote(written) + " is not the luck phrase " + Quote(book.settings->luckPhrase) +
                                   ", so it gets no luck test",
                               "write it as " + Quote(book.settings->luckPhrase), NearRawOffset(start)));
}

// The luck phrase written with other blanks, hyphens or commas: its bytes
// but the loose ones, in the small letters of a line, more often than the
// phrase itself.  One pass of an automaton finds the lines that hold them.
void CheckLuck(const CheckedBook& book, FindingList& findings) {
  const std::string phrase = LowerText(book.settings->luckPhrase);
  std::string key;
  for (char c : phrase) {
    if (!IsLooseByte(c)) key.push_back(c);
  }
  if (key.size() < 2 || key.find('\n') != std::string::npos) return;  // no line holds a line break
  const LooseKeyAutomaton automaton = MakeLooseKeyAutomaton(key);
  const CaseBlindPattern exact = PrepareLowerFind(phrase);
  const std::string_view text = book.normalised;
  const LineIndex& lines = book.normLines;
  const std::uint32_t* next = automaton.next.data();
  // Before a match has begun, only a byte that opens the key moves the
  // automaton: the others are passed over without it.
  std::array<bool, 256> opens{};
  for (int b = 0; b < 256; ++b) opens[static_cast<std::size_t>(b)] = next[b] != 0;
  LooseMatches matches;
  std::uint32_t state = 0;
  for (std::size_t p = 0; p < text.size(); ++p) {
    if (state == 0) {
      while (p < text.size() && !opens[static_cast<unsigned char>(text[p])]) ++p;
      if (p == text.size()) break;
    }
    state = next[std::size_t{state} * 256 + static_cast<unsigned char>(text[p])];
    if (state != automaton.full) continue;
    state = 0;
    const std::size_t line = lines.LineOf(p);
    if (line != matches.line) {
      if (matches.line != SIZE_MAX) ReportLooseLuck(book, matches, key.size(), exact, findings);
      matches = {line, 0, p + 1 - lines.Start(line)};
    }
    ++matches.count;
  }
  if (matches.line != SIZE_MAX) ReportLooseLuck(book, matches, key.size(), exact, findings);
}

}  // namespace

void CheckFightsAndLuck(const CheckedBook& book, FindingList& findings) {
  CheckFights(book, findings);
  CheckLuck(book, findings);
}

}  // namespace tw
