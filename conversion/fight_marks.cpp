#include "conversion/fight_marks.h"

#include <vector>

#include "text/text.h"

namespace tw {
namespace {

struct FightWords {
  std::string skill;        // S: the skill word in capitals
  std::string stamina;      // T: the stamina word in capitals
  char skillInitial;
  char staminaInitial;
};

// "^", name, blank, initials and scores: the line the reader acts on,
// appended to `line`.
void AppendFightLine(std::string& line, std::string_view name, const FightWords& words, std::string_view skillScore,
                     std::string_view staminaScore) {
  line.push_back('^');
  line.append(name);
  line.push_back(' ');
  line.push_back(words.skillInitial);
  line.append(skillScore);
  line.push_back('/');
  line.push_back(words.staminaInitial);
  line.append(staminaScore);
}

bool IsScoreRowEnd(std::string_view row) {
  for (char c : row) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// The row with its tabs made blanks and every run of blanks made one blank,
// written into `row` (reused from row to row: tables can hold many rows).
void SingleBlankRow(std::string_view raw, std::string& row) {
  row.clear();
  for (char c : raw) {
    if (c == '\t') c = ' ';
    if (c == ' ' && !row.empty() && row.back() == ' ') continue;
    row.push_back(c);
  }
}

// Appends a table row "Premier GOBELIN 5 4" as a fight line, or the row
// itself (single blanks) when it does not end with two positive scores.
void AppendTableRow(std::string_view raw, const FightWords& words, std::string& row, std::string& acc) {
  SingleBlankRow(raw, row);
  // Three fields or more: the scores are the last two.
  const std::size_t last = row.rfind(' ');
  const std::size_t before = (last == std::string::npos || last == 0) ? std::string::npos : row.rfind(' ', last - 1);
  if (before == std::string::npos) {
    acc.append(row);
    return;
  }
  const std::string_view view = row;
  const std::int64_t skill = NumberValue(view.substr(before + 1, last - before - 1));
  const std::int64_t stamina = NumberValue(view.substr(last + 1));
  if (skill <= 0 || stamina <= 0) {
    acc.append(row);
    return;
  }
  const std::string skillText = NumberText(skill);
  const std::string staminaText = NumberText(stamina);
  ReplaceAllInPlace(row, skillText + " " + staminaText, "");  // the row becomes the name
  AppendFightLine(acc, TrimTrailingBlanks(row), words, TwoDigits(skillText), TwoDigits(staminaText));
}

// Pass A: a header line "S T" and the rows under it, up to an empty line or
// a paragraph number line.  The header line is dropped.
std::string ReplaceEnemyTables(std::string_view text, const FightWords& words) {
  const std::string header = "\n" + words.skill + " " + words.stamina + "\n";
  std::string out;
  out.reserve(text.size());
  std::size_t done = 0;  // text before this is in `out`
  std::size_t from = 0;
  for (std::size_t g = FindUpperText(text, header, from); g != kNotFound; g = FindUpperText(text, header, from)) {
    std::size_t r = g + header.size();
    std::string acc;
    std::string scratch;
    for (;;) {
      const std::size_t lf = text.find('\n', r);
      const std::string_view row = lf == std::string_view::npos ? std::string_view() : text.substr(r, lf - r);
      if (IsScoreRowEnd(row)) break;
      AppendTableRow(row, words, scratch, acc);
      acc.push_back('\n');
      r = lf + 1;
    }
    out.append(text.substr(done, g + 1 - done));
    out.append(acc);
    done = r;
    from = r;
  }
  out.append(text.substr(done));
  return out;
}

bool OnlyDigitsAndBlanks(std::string_view score) {
  for (char c : score) {
    if (!IsDigit(c) && c != ' ') return false;
  }
  return true;
}

bool HasDigit(std::string_view score) {
  for (char c : score) {
    if (IsDigit(c)) return true;
  }
  return false;
}

// A line "GOBELIN HABILETE: 5 ENDURANCE: 4" as a fight line; `upper` is the
// line in capitals and `d` the first place of S in it.  Returns false when
// the line is not an enemy.
bool OneLineEnemy(std::string_view line, std::string_view upper, std::size_t d, const FightWords& words,
                  std::string& fight) {
  const std::size_t t = FindText(upper, words.stamina);
  if (t == kNotFound) return false;
  std::size_t a = d + words.skill.size();
  if (a < line.size() && line[a] == ':') ++a;
  const std::string_view skillText = t > a ? line.substr(a, t - a) : std::string_view();
  std::size_t b = t + words.stamina.size();
  if (b < line.size() && line[b] == ':') ++b;
  const std::string_view staminaText = line.substr(b);
  // Narrative lines that merely name the words have letters between or after
  // them; an enemy also needs both scores.
  if (!OnlyDigitsAndBlanks(skillText) || !OnlyDigitsAndBlanks(staminaText)) return false;
  if (!HasDigit(skillText) || !HasDigit(staminaText)) return false;
  fight.clear();
  AppendFightLine(fight, TrimBlanks(line.substr(0, d)), words, TwoDigits(skillText), TwoDigits(staminaText));
  return true;
}

// Pass B: each line that holds S is looked at once, in order.
std::string ReplaceOneLineEnemies(std::string_view text, const FightWords& words) {
  std::string out;
  out.reserve(text.size());
  std::size_t done = 0;
  std::size_t from = 0;
  std::string upperLine;
  for (std::size_t hit = FindUpperText(text, words.skill, from); hit != kNotFound;
       hit = FindUpperText(text, words.skill, from)) {
    // Case mapping leaves LFs alone, so lines end where they end in capitals.
    const std::size_t lastLf = text.rfind('\n', hit);
    const std::size_t start = lastLf == std::string::npos ? 0 : lastLf + 1;
    std::size_t end = text.find('\n', hit);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    upperLine = UpperText(line);
    std::string fight;
    if (OneLineEnemy(line, upperLine, hit - start, words, fight)) {
      out.append(text.substr(done, start - done));
      out.append(fight);
      done = end;
    }
    from = end;
  }
  out.append(text.substr(done));
  return out;
}

}  // namespace

char SkillInitial(std::string_view skillWord, std::string_view staminaWord) {
  if (skillWord.empty()) return '\0';
  const bool sameStart = !staminaWord.empty() && UpperByte(skillWord[0]) == UpperByte(staminaWord[0]);
  char initial = sameStart ? LowerByte(skillWord[0]) : UpperByte(skillWord[0]);
  // Byte 255 marks a picture in the book file; a lower-case Ÿ would forge one.
  return static_cast<unsigned char>(initial) == 255 ? 'y' : initial;
}

std::string TwoDigits(std::string_view text) {
  const std::int64_t value = NumberValue(text);
  std::string digits = NumberText(value);
  std::string sign;
  if (value < 0) {
    sign = "-";
    digits.erase(0, 1);
  }
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return sign + digits;
}

std::string InsertFightMarks(std::string_view text, std::string_view skillWord, std::string_view staminaWord) {
  if (skillWord.empty() || staminaWord.empty()) return std::string(text);
  FightWords words{UpperText(skillWord), UpperText(staminaWord), SkillInitial(skillWord, staminaWord), '\0'};
  words.staminaInitial = words.stamina[0];
  std::string out = ReplaceEnemyTables(text, words);
  // A word that spans lines never stands on one line.
  if (words.skill.find('\n') == std::string::npos && words.stamina.find('\n') == std::string::npos) {
    out = ReplaceOneLineEnemies(out, words);
  }
  return out;
}

std::string FightLogLine(std::string_view text, const ParagraphTable& table, std::int64_t fightCount) {
  // Marks come in increasing position, so the paragraph that holds them never
  // goes back: walk the found entries alongside.  The last entry is the end
  // of the book, not a paragraph.
  const std::size_t last = table.entries.size() < 2 ? 0 : table.entries.size() - 2;
  std::vector<std::pair<std::size_t, std::int64_t>> counts;  // paragraph, fights
  std::size_t paragraph = 0;
  std::size_t next = 1;
  for (std::size_t b = text.find('^'); b != std::string_view::npos; b = text.find('^', b + 1)) {
    const auto position = static_cast<std::int64_t>(b + 1);
    for (; next <= last; ++next) {
      if (next < table.found.size() && !table.found[next]) continue;
      if (table.entries[next] > position) break;
      paragraph = next;
    }
    if (!counts.empty() && counts.back().first == paragraph) {
      ++counts.back().second;
    } else {
      counts.emplace_back(paragraph, 1);
    }
  }
  std::string list;
  for (const auto& [number, count] : counts) {
    if (!list.empty()) list += ", ";
    list += NumberText(static_cast<std::int64_t>(number));
    if (count > 1) list += "(x" + NumberText(count) + ")";
  }
  return "Inserted " + NumberText(fightCount) + " Fight marks in paragraphs " + list;
}

std::vector<std::size_t> FightLineOrigins(std::string_view text, std::string_view marked, std::string_view skillWord,
                                          std::string_view staminaWord) {
  auto lines = [](std::string_view t) {
    std::vector<std::string_view> out;
    for (std::size_t start = 0; start <= t.size();) {
      std::size_t lf = t.find('\n', start);
      if (lf == std::string_view::npos) {
        if (start < t.size()) out.push_back(t.substr(start));
        break;
      }
      out.push_back(t.substr(start, lf - start));
      start = lf + 1;
    }
    return out;
  };
  const std::vector<std::string_view> before = lines(text);
  const std::vector<std::string_view> after = lines(marked);
  const std::string header = skillWord.empty() || staminaWord.empty()
                                 ? std::string()
                                 : UpperText(skillWord) + " " + UpperText(staminaWord);
  std::vector<std::size_t> origins;
  origins.reserve(after.size());
  std::size_t i = 0;
  for (std::size_t j = 0; j < after.size(); ++j) {
    // A header line is dropped unless it opens the text (no LF before it).
    while (i > 0 && i + 1 < before.size() && before[i] != after[j] && !header.empty() &&
           UpperText(before[i]) == header) {
      ++i;
    }
    origins.push_back(std::min(i, before.empty() ? 0 : before.size() - 1));
    ++i;
  }
  return origins;
}

}  // namespace tw
