#include "conversion/fight_line.h"

#include <algorithm>
#include <charconv>

#include "conversion/marks.h"
#include "text/text.h"

namespace tw {
namespace {

// Room for a score: a sign, a padding zero and 20 digits at the most.
constexpr std::size_t kScoreRoom = 22;

// The value with at least two digits at `out`, which has kScoreRoom bytes;
// returns the end.
char* WriteTwoDigits(char* out, std::int64_t value) {
  if (value < 0) *out++ = '-';
  if (value > -10 && value < 10) *out++ = '0';
  // The magnitude, unsigned so that the lowest value has one too.
  const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return std::to_chars(out, out + 20, magnitude).ptr;  // at most 20 digits
}

}  // namespace

char SkillInitial(std::string_view skillWord, std::string_view staminaWord) {
  if (skillWord.empty()) return '\0';
  const bool sameStart = !staminaWord.empty() && UpperByte(skillWord[0]) == UpperByte(staminaWord[0]);
  char initial = sameStart ? LowerByte(skillWord[0]) : UpperByte(skillWord[0]);
  // Byte 255 marks a picture in the book file; a lower-case Ÿ would forge one.
  return static_cast<unsigned char>(initial) == 255 ? 'y' : initial;
}

FightInitials FightLineInitials(std::string_view skillWord, std::string_view staminaWord) {
  return {SkillInitial(skillWord, staminaWord), staminaWord.empty() ? '\0' : UpperByte(staminaWord[0])};
}

std::string TwoDigits(std::string_view text) {
  char digits[kScoreRoom];
  return std::string(digits, WriteTwoDigits(digits, NumberValue(text)));
}

void AppendFightLine(std::string& out, const FightLine& fight, FightInitials initials) {
  char scores[4 + 2 * kScoreRoom];  // a blank, the initials, "/" and the scores
  char* end = scores;
  *end++ = ' ';
  *end++ = initials.skill;
  end = WriteTwoDigits(end, fight.skill);
  *end++ = '/';
  *end++ = initials.stamina;
  end = WriteTwoDigits(end, fight.stamina);
  out.push_back(kFightMark);
  out.append(fight.enemy);
  out.append(scores, static_cast<std::size_t>(end - scores));
}

FightLine ReadFightLine(std::string_view line) {
  FightLine fight;
  if (!line.empty() && line[0] == kFightMark) line.remove_prefix(1);
  const std::size_t blank = line.rfind(' ');
  if (blank != kNotFound) {
    fight.enemy = line.substr(0, blank);
    line.remove_prefix(blank + 1);
  }
  // The "/" after the skill score: the skill initial before it may be one too.
  const std::size_t slash = line.find('/', 1);
  if (slash != kNotFound) {
    fight.skill = NumberValue(line.substr(1, slash - 1));
    fight.stamina = NumberValue(line.substr(std::min(slash + 2, line.size())));
  }
  return fight;
}

}  // namespace tw
