// The fight stage as it was first written, plain: each pass builds a new
// text and searches copies in capitals.  Kept to compare the stage with.
// The stage's rules have not changed since, so the code is as it was but
// for its namespace, the order of the two helpers the header declared, and
// the line map, read off the header lines the first pass drops.
#include "tests/reference/fight_marks_reference.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "text/text.h"

namespace tw::reference {
namespace {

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

struct FightWords {
  std::string skill;        // S: the skill word in capitals
  std::string stamina;      // T: the stamina word in capitals
  char skillInitial;
  char staminaInitial;
};

// "^", name, blank, initials and scores: the line the reader acts on.
std::string FightLine(std::string_view name, const FightWords& words, std::string_view skillScore,
                      std::string_view staminaScore) {
  std::string line = "^";
  line.append(name);
  line.push_back(' ');
  line.push_back(words.skillInitial);
  line.append(skillScore);
  line.push_back('/');
  line.push_back(words.staminaInitial);
  line.append(staminaScore);
  return line;
}

bool IsScoreRowEnd(std::string_view row) {
  for (char c : row) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// A table row "Premier GOBELIN 5 4" as a fight line, or the row itself (its
// tabs and blank runs made single blanks) when it does not end with two
// positive scores.
std::string TableRow(std::string_view raw, const FightWords& words) {
  std::string row = ReplaceAll(raw, "\t", " ");
  row = ReplaceUntilGone(row, "  ", " ");
  std::vector<std::string_view> fields;
  std::string_view rest = row;
  for (;;) {
    std::size_t blank = rest.find(' ');
    fields.push_back(rest.substr(0, blank));
    if (blank == std::string_view::npos) break;
    rest = rest.substr(blank + 1);
  }
  if (fields.size() < 3) return row;
  const std::int64_t skill = NumberValue(fields[fields.size() - 2]);
  const std::int64_t stamina = NumberValue(fields.back());
  if (skill <= 0 || stamina <= 0) return row;
  std::string name = ReplaceAll(row, NumberText(skill) + " " + NumberText(stamina), "");
  const std::string_view trimmed = TrimTrailingBlanks(name);
  return FightLine(trimmed, words, TwoDigits(NumberText(skill)), TwoDigits(NumberText(stamina)));
}

// Pass A: a header line "S T" and the rows under it, up to an empty line or
// a paragraph number line.  The header line is dropped, and its place goes
// to `dropped`.
std::string ReplaceEnemyTables(std::string_view text, const FightWords& words, std::vector<std::size_t>& dropped) {
  const std::string upper = UpperText(text);
  const std::string header = "\n" + words.skill + " " + words.stamina + "\n";
  std::string out;
  out.reserve(text.size());
  std::size_t done = 0;  // text before this is in `out`
  std::size_t from = 0;
  for (std::size_t g = FindText(upper, header, from); g != kNotFound; g = FindText(upper, header, from)) {
    std::size_t r = g + header.size();
    std::string acc;
    for (;;) {
      const std::size_t lf = text.find('\n', r);
      const std::string_view row = lf == std::string_view::npos ? std::string_view() : text.substr(r, lf - r);
      if (IsScoreRowEnd(row)) break;
      acc += TableRow(row, words);
      acc.push_back('\n');
      r = lf + 1;
    }
    dropped.push_back(g + 1);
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
  fight = FightLine(TrimBlanks(line.substr(0, d)), words, TwoDigits(skillText), TwoDigits(staminaText));
  return true;
}

// Pass B: each line that holds S is looked at once, in order.
std::string ReplaceOneLineEnemies(std::string_view text, const FightWords& words) {
  const std::string upper = UpperText(text);
  std::string out;
  out.reserve(text.size());
  std::size_t done = 0;
  std::size_t from = 0;
  for (std::size_t hit = FindText(upper, words.skill, from); hit != kNotFound;
       hit = FindText(upper, words.skill, from)) {
    const std::size_t lastLf = upper.rfind('\n', hit);
    const std::size_t start = lastLf == std::string::npos ? 0 : lastLf + 1;
    std::size_t end = upper.find('\n', hit);
    if (end == std::string::npos) end = upper.size();
    const std::string_view line = text.substr(start, end - start);
    const std::string_view upperLine = std::string_view(upper).substr(start, end - start);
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

std::string InsertFightMarks(std::string_view text, std::string_view skillWord, std::string_view staminaWord,
                             std::vector<std::size_t>* origins) {
  // The lines of the text, each with the place it starts at.
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < text.size();) {
    starts.push_back(at);
    const std::size_t lf = text.find('\n', at);
    at = lf == std::string_view::npos ? text.size() : lf + 1;
  }
  std::vector<std::size_t> dropped;  // where the dropped header lines start
  std::string out = std::string(text);
  if (!skillWord.empty() && !staminaWord.empty()) {
    FightWords words{UpperText(skillWord), UpperText(staminaWord), SkillInitial(skillWord, staminaWord), '\0'};
    words.staminaInitial = words.stamina[0];
    out = ReplaceEnemyTables(text, words, dropped);
    // A word that spans lines never stands on one line.
    if (words.skill.find('\n') == std::string::npos && words.stamina.find('\n') == std::string::npos) {
      out = ReplaceOneLineEnemies(out, words);
    }
  }
  if (origins != nullptr) {
    // A header takes its own line and every line its words break into.
    const std::size_t headerLines = 1 + static_cast<std::size_t>(std::count(skillWord.begin(), skillWord.end(), '\n') +
                                                                 std::count(staminaWord.begin(), staminaWord.end(), '\n'));
    origins->clear();
    std::size_t d = 0;
    for (std::size_t line = 0; line < starts.size(); ++line) {
      if (d < dropped.size() && starts[line] == dropped[d]) {
        line += headerLines - 1;
        ++d;
        continue;
      }
      origins->push_back(line);
    }
  }
  return out;
}

}  // namespace tw::reference
