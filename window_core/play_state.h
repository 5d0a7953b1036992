// One play of a book: where the player is (paragraph, screen, chosen mark),
// the adventure sheet, the fights and luck tests of the paragraph, the lines
// of the last dice, and the steps Backspace goes back through.  Plain data
// and free functions, so that every window plays alike: a window draws the
// state and maps its keys to these calls.  A call returns false, changing
// nothing, when its key means nothing here (the window beeps).
//
// A step (turning to a paragraph, a round of a fight, a luck test) keeps the
// position before it; moving between screens and marks is not a step.  Any
// thread, one caller at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "conversion/book_file_reader.h"
#include "conversion/play_rules.h"
#include "window_core/play_paragraph.h"

namespace tw {

// What a step back restores: all but the die and the history.
struct PlayPosition {
  std::int64_t paragraph = 0;
  std::size_t screen = 0;
  int mark = -1;  // the chosen mark of the screen, -1 when it has none
  AdventureSheet sheet;
  std::vector<std::int64_t> enemyStamina;  // the paragraph's enemies, as the fights left them
  std::vector<bool> luckTested;            // the paragraph's luck marks
  std::vector<std::string> diceLines;      // the last steps' dice, shown under the screen (UTF-8)
  int fighting = -1;                       // the enemy of the rounds in diceLines
  std::size_t rounds = 0;
  bool dead = false;
};

struct PlayState {
  std::uint64_t seed = 0;
  Die die;
  PlayPosition now;
  PlayParagraph shown;                // now.paragraph's screens
  std::vector<PlayPosition> history;  // the oldest first
};

// A new play with a sheet rolled by the die of `seed`: at the introduction,
// or at the first paragraph when the introduction is empty.
PlayState StartPlay(const BookFileContents& book, std::uint64_t seed);

const PlayScreen& CurrentScreen(const PlayState& play);
const PlayMark* ChosenMark(const PlayState& play);  // null when the screen has none

// Up and Down: the previous or next screen of the paragraph; past the last
// screen of the introduction, paragraph 1 (a step).
bool MoveScreen(const BookFileContents& book, PlayState& play, int by);
// Left and Right: the previous or next mark of the screen.
bool PickMark(PlayState& play, int by);
// Enter on a link: turns to its paragraph.
bool FollowLink(const BookFileContents& book, PlayState& play);
// F on an enemy (the chosen one, else the screen's first still standing):
// one round of its fight.  STAMINA 0 is the player's death.
bool FightOneRound(const BookFileContents& book, PlayState& play);
// L on a luck mark (the chosen one, else the screen's first untested): the
// test, once per mark and visit.
bool TryLuck(PlayState& play);
// Backspace: the position before the last step.
bool StepBack(const BookFileContents& book, PlayState& play);
// Ctrl+G: turns to a paragraph of the book, the sheet kept.
bool GoToParagraph(const BookFileContents& book, PlayState& play, std::int64_t number);

}  // namespace tw
