/*
 * Words the play window's title, scores, dice lines and messages, and reads back a seed the user
 * typed. The functions share no state: a caller passes numbers, dice results and names, and gets
 * finished UTF-8 text. Enemy names are converted from Windows-1252 on the way in, so a caller
 * passes them unconverted. RoundLine gets both sides' sums from Dice, which prints the attack it
 * is given and does not add it up itself.
 */
#include "window_core/play_texts.h"

#include <limits>

#include "text/codepage.h"
#include "text/text.h"

namespace tw {
namespace {

std::string Dice(const TwoDice& d, std::int64_t skill, std::int64_t attack) {
  return NumberText(d.first) + "+" + NumberText(d.second) + "+" + NumberText(skill) + " = " + NumberText(attack);
}

}  // namespace

BoxLines NothingToPlayBox() {
  return {"There is no book to play yet.", "", "Press CREATE GAMEBOOK ! first: Play plays the book file it makes."};
}

BoxLines BookNotPlayableBox(std::string_view error) {
  return {"The book file of the last conversion cannot be played:", std::string(error)};
}

std::string PlayTitle(std::uint64_t seed) { return "Play - seed " + std::to_string(seed); }

std::string ScoreText(std::string_view word, std::int64_t current, std::int64_t initial) {
  return std::string(word) + " " + NumberText(current) + "/" + NumberText(initial);
}

std::string ParagraphText(std::int64_t number, std::size_t screen, std::size_t screens) {
  // The two bytes are the UTF-8 form of the section sign. `screen` counts from 0 and is shown from
  // 1, so screen 1 of 3 reads "(2/3)".
  std::string text = (number == 0 ? std::string("Introduction") : "\xC2\xA7 " + NumberText(number));
  if (screens > 1) text += "  (" + NumberText(std::int64_t(screen) + 1) + "/" + NumberText(std::int64_t(screens)) + ")";
  return text;
}

std::string RoundLine(std::size_t round, std::int64_t playerSkill, const FightRound& r, std::string_view enemyName) {
  const std::string name = Windows1252ToUtf8(enemyName);
  // The round carries no enemy skill, so it is taken back out of the attack: an attack of 9 with
  // dice 2+2 gives 5. This holds only while an attack is the dice total plus the skill.
  const std::int64_t enemySkill = r.enemyAttack - r.enemyDice.Total();
  std::string line = "Round " + NumberText(std::int64_t(round)) + ": you " + Dice(r.playerDice, playerSkill, r.playerAttack) +
                     ", " + name + " " + Dice(r.enemyDice, enemySkill, r.enemyAttack) + ": ";
  switch (r.result) {
    case RoundResult::PlayerWounds: return line + "you lose " + NumberText(kWound);  // the player is wounded
    case RoundResult::EnemyWounds: return line + name + " loses " + NumberText(kWound);
    case RoundResult::Tie: break;
  }
  return line + "a tie";
}

std::string EnemyDefeatedLine(std::string_view enemyName) { return Windows1252ToUtf8(enemyName) + " is defeated."; }

std::string DeathLine() { return "Your STAMINA is 0: you are dead. Backspace goes back, Ctrl+R starts again."; }

std::string LuckLine(const LuckTest& test) {
  const std::string roll = "Luck: " + NumberText(test.dice.first) + "+" + NumberText(test.dice.second) + " = " +
                           NumberText(test.dice.Total());
  return roll + (test.lucky ? " <= " : " > ") + NumberText(test.luckBefore) + (test.lucky ? ": lucky" : ": unlucky");
}

bool ParseSeed(std::string_view text, std::uint64_t& seed) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // The largest 64-bit value has 20 digits. Leading zeros count towards that length too.
  if (text.empty() || text.size() > 20) return false;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const auto digit = std::uint64_t(c - '0');
    // Tests before multiplying, since unsigned overflow would wrap silently. After
    // 1844674407370955161 a 5 still fits, giving the maximum, but a 6 lowers the limit to
    // 1844674407370955160 and is refused.
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
    value = value * 10 + digit;
  }
  // Written only once every digit has passed, so a refused text leaves the caller's seed as it
  // was.
  seed = value;
  return true;
}

}  // namespace tw
