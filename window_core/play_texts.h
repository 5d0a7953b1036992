// The play window's words, so that every window plays with the same ones.
// UTF-8 (names from the book are Windows-1252 and converted here).  Pure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "conversion/play_rules.h"
#include "window_core/window_texts.h"

namespace tw {

// Play asked for before any conversion, or after one that left no book file.
BoxLines NothingToPlayBox();
// The book file held cannot be read back; `error` is the reader's.
BoxLines BookNotPlayableBox(std::string_view error);

// "Play - seed 12345": the window's title.
std::string PlayTitle(std::uint64_t seed);
// "SKILL 9/11": a score now and as rolled at the start.
std::string ScoreText(std::string_view word, std::int64_t current, std::int64_t initial);
// "§ 12" and, with several screens, "  (2/3)".
std::string ParagraphText(std::int64_t number, std::size_t screen, std::size_t screens);

// "Round 2: you 3+4+9 = 16, RAT 2+2+5 = 9: RAT loses 2"
std::string RoundLine(std::size_t round, std::int64_t playerSkill, const FightRound& r, std::string_view enemyName);
std::string EnemyDefeatedLine(std::string_view enemyName);
std::string DeathLine();
// "Luck: 3+4 = 7 <= 9: lucky" (or "> 9: unlucky"), LUCK then loses 1.
std::string LuckLine(const LuckTest& test);

// A seed typed by the user: digits only, else false.
bool ParseSeed(std::string_view text, std::uint64_t& seed);

}  // namespace tw
