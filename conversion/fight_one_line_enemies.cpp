#include "conversion/fight_one_line_enemies.h"

#include <algorithm>

#include "text/in_place_splicer.h"
#include "text/text.h"

namespace tw {
namespace {

// A score between or after the two words: digits and blanks, one digit at
// least.  Narrative lines that merely name the words have letters there.
bool IsScore(std::string_view text) {
  bool digit = false;
  for (char c : text) {
    if (IsDigit(c)) {
      digit = true;
    } else if (c != ' ') {
      return false;
    }
  }
  return digit;
}

// A line "GOBELIN HABILETE: 5 ENDURANCE: 4" appended to `out` as a fight
// line; `d` is the first place of S in the line in capitals.  False, with
// nothing appended, when the line is no enemy.
bool AppendOneLineEnemy(std::string_view line, std::size_t d, const FightWords& words, std::string& out) {
  const std::size_t t = FindCaseBlind(line, words.findStamina);
  if (t == kNotFound) return false;
  std::size_t a = d + words.skill.size();
  if (a < line.size() && line[a] == ':') ++a;
  const std::string_view skillText = t > a ? line.substr(a, t - a) : std::string_view();
  std::size_t b = t + words.stamina.size();
  if (b < line.size() && line[b] == ':') ++b;
  const std::string_view staminaText = line.substr(b);
  if (!IsScore(skillText) || !IsScore(staminaText)) return false;
  AppendFightLine(out, {TrimBlanks(line.substr(0, d)), NumberValue(skillText), NumberValue(staminaText)},
                  words.initials);
  return true;
}

}  // namespace

void MarkOneLineEnemies(std::string& text, const FightWords& words) {
  // A word that spans lines never stands on one line.
  if (words.skill.find('\n') != kNotFound || words.stamina.find('\n') != kNotFound) return;
  const std::string_view view = text;  // read only where the splicer has not written
  InPlaceSplicer splicer(text);
  std::string fight;
  std::size_t hit = FindCaseBlind(view, words.findSkill);
  while (hit != kNotFound) {
    // Case mapping leaves LFs alone, so lines end where they end in
    // capitals.  The LF that ended the line looked at before still stands
    // (the splicer writes only before it), so the look back stops there.
    const std::size_t lf = view.rfind('\n', hit);
    const std::size_t start = lf == kNotFound ? 0 : lf + 1;
    const std::size_t end = std::min(view.find('\n', hit), view.size());
    fight.clear();
    if (AppendOneLineEnemy(view.substr(start, end - start), hit - start, words, fight)) {
      splicer.Replace(start, end, fight);
    }
    hit = FindCaseBlind(view, words.findSkill, end);
  }
  splicer.Finish();
}

}  // namespace tw
