/*
 * Runs a play through a book. `now` holds all that a step can undo, `shown` holds the screens and
 * marks of the current paragraph, and `history` holds earlier copies of `now`. Actions that turn
 * to a paragraph, fight or test luck first check that they are allowed, then save `now`, then
 * change it; moving between screens or marks of a paragraph saves nothing. StartPlay must come
 * first, and the same book must be passed to the later calls, since paragraph numbers and fight
 * indexes refer to it.
 */
#include "window_core/play_state.h"

#include "window_core/play_texts.h"

namespace tw {
namespace {

bool Exists(const BookFileContents& book, std::int64_t number) {
  return number >= 0 && number <= book.npar && std::size_t(number) < book.paragraphs.size() &&
         book.paragraphs[std::size_t(number)].exists;
}

// Paragraph 0 is the introduction and counts as present when it has text or pictures. front()
// needs a book with paragraphs, which StartPlay checks first.
bool Intro(const BookFileContents& book) {
  const BookParagraph& p = book.paragraphs.front();
  return !p.lines.empty() || !p.pictures.empty();
}

void ChooseFirstMark(PlayState& play) {
  play.now.mark = CurrentScreen(play).marks.empty() ? -1 : 0;
}

// Shows the paragraph's first screen, its enemies and luck marks fresh.
void Arrive(const BookFileContents& book, PlayState& play, std::int64_t number) {
  play.shown = ShownParagraph(book, number);
  const BookParagraph& p = book.paragraphs[std::size_t(number)];
  play.now.paragraph = number;
  play.now.screen = 0;
  play.now.enemyStamina.clear();
  for (const BookFight& f : p.fights) play.now.enemyStamina.push_back(f.stamina);
  play.now.luckTested.assign(p.luckMarks.size(), false);
  play.now.diceLines.clear();
  // No fight has index -1, so the next round fought sees a new enemy and restarts the round count,
  // which is not reset here.
  play.now.fighting = -1;
  // Must come last, as it reads the new `shown` and screen number.
  ChooseFirstMark(play);
}

// Call it before changing `now`, or StepBack would return to a half-made step.
void TakeStep(PlayState& play) { play.history.push_back(play.now); }

// The screen's first mark of `kind` that `usable` accepts, the chosen one first.
const PlayMark* MarkToUse(const PlayState& play, PlayMarkKind kind, auto usable) {
  const PlayMark* chosen = ChosenMark(play);
  if (chosen != nullptr && chosen->kind == kind && usable(*chosen)) return chosen;
  for (const PlayMark& m : CurrentScreen(play).marks) {
    if (m.kind == kind && usable(m)) return &m;
  }
  return nullptr;
}

}  // namespace

PlayState StartPlay(const BookFileContents& book, std::uint64_t seed) {
  PlayState play;
  play.seed = seed;
  play.die = SeededDie(seed);
  play.now.sheet = RollAdventureSheet(play.die);
  std::int64_t first = 0;
  // A book without paragraphs still gets a sheet; CurrentScreen then returns its blank screen.
  if (book.paragraphs.empty()) return play;
  if (!Intro(book)) {
    for (std::int64_t n = 1; n <= book.npar; ++n) {
      if (Exists(book, n)) {
        first = n;
        break;
      }
    }
  }
  // Without an introduction this is the lowest existing paragraph, or 0 when none exists.
  Arrive(book, play, first);
  return play;
}

const PlayScreen& CurrentScreen(const PlayState& play) {
  // Static, so the returned reference outlives the call.
  static const PlayScreen kBlank;
  return play.now.screen < play.shown.screens.size() ? play.shown.screens[play.now.screen] : kBlank;
}

const PlayMark* ChosenMark(const PlayState& play) {
  const PlayScreen& screen = CurrentScreen(play);
  if (play.now.mark < 0 || std::size_t(play.now.mark) >= screen.marks.size()) return nullptr;
  return &screen.marks[std::size_t(play.now.mark)];
}

bool MoveScreen(const BookFileContents& book, PlayState& play, int by) {
  // Signed, so going back from screen 0 gives -1 and not a huge unsigned number.
  const std::int64_t to = std::int64_t(play.now.screen) + by;
  if (to >= 0 && to < std::int64_t(play.shown.screens.size())) {
    play.now.screen = std::size_t(to);
    ChooseFirstMark(play);
    return true;
  }
  // The introduction leads to paragraph 1 without a mark.
  if (by > 0 && play.now.paragraph == 0 && !play.now.dead && Exists(book, 1)) {
    TakeStep(play);
    Arrive(book, play, 1);
    return true;
  }
  return false;
}

bool PickMark(PlayState& play, int by) {
  const int count = int(CurrentScreen(play).marks.size());
  const int to = play.now.mark + by;
  // Stops at the first and last mark instead of wrapping round.
  if (count == 0 || to < 0 || to >= count) return false;
  play.now.mark = to;
  return true;
}

bool FollowLink(const BookFileContents& book, PlayState& play) {
  const PlayMark* mark = ChosenMark(play);
  if (play.now.dead || mark == nullptr || mark->kind != PlayMarkKind::Link) return false;
  // Copied out because Arrive replaces `shown`, which `mark` points into.
  const std::int64_t target = mark->target;
  if (!Exists(book, target)) return false;
  TakeStep(play);
  Arrive(book, play, target);
  return true;
}

bool FightOneRound(const BookFileContents& book, PlayState& play) {
  if (play.now.dead) return false;
  const PlayMark* mark = MarkToUse(play, PlayMarkKind::Enemy, [&](const PlayMark& m) {
    return m.index < play.now.enemyStamina.size() && !IsDefeated(play.now.enemyStamina[m.index]);
  });
  if (mark == nullptr) return false;
  const std::size_t index = mark->index;
  // The offset within the screen's mark list is what now.mark stores.
  const int markIndex = int(mark - CurrentScreen(play).marks.data());
  const BookFight& line = book.paragraphs[std::size_t(play.now.paragraph)].fights[index];
  TakeStep(play);
  PlayPosition& now = play.now;
  now.mark = markIndex;  // the enemy fought is the one shown chosen
  // The round works on this copy; the stamina left is written back below, and the book itself
  // stays unchanged.
  Enemy enemy{line.name, line.skill, now.enemyStamina[index]};
  // Another enemy starts another list of rounds under the screen.
  if (now.fighting != int(index)) {
    now.fighting = int(index);
    now.rounds = 0;
    now.diceLines.clear();
  }
  const FightRound r = PlayFightRound(play.die, now.sheet, enemy);
  now.enemyStamina[index] = enemy.stamina;
  now.diceLines.push_back(RoundLine(++now.rounds, now.sheet.current.skill, r, line.name));
  // The player's defeat is checked first, so the enemy's defeat line is not added after a death.
  // `dead` then blocks links, fights, luck tests and jumps, but not StepBack, which can restore
  // the position before the round.
  if (IsDefeated(now.sheet.current.stamina)) {
    now.sheet.current.stamina = 0;
    now.dead = true;
    now.diceLines.push_back(DeathLine());
  } else if (IsDefeated(enemy.stamina)) {
    now.diceLines.push_back(EnemyDefeatedLine(line.name));
  }
  return true;
}

bool TryLuck(PlayState& play) {
  if (play.now.dead) return false;
  const PlayMark* mark = MarkToUse(play, PlayMarkKind::Luck, [&](const PlayMark& m) {
    return m.index < play.now.luckTested.size() && !play.now.luckTested[m.index];
  });
  if (mark == nullptr) return false;
  const std::size_t index = mark->index;
  TakeStep(play);
  play.now.luckTested[index] = true;
  // Replaces the fight's lines but keeps `fighting` and `rounds`, so a later round with the same
  // enemy carries on the count below this line.
  play.now.diceLines = {LuckLine(TestLuck(play.die, play.now.sheet))};
  return true;
}

bool StepBack(const BookFileContents& book, PlayState& play) {
  if (play.history.empty()) return false;
  // The paragraph's screens are made again only when the step changed it.
  const bool sameParagraph = play.history.back().paragraph == play.now.paragraph;
  // Restores sheet, enemies, luck marks and dice lines together. The die is not part of `now`, so
  // stepping back does not rewind it.
  play.now = std::move(play.history.back());
  play.history.pop_back();
  if (!sameParagraph) play.shown = ShownParagraph(book, play.now.paragraph);
  return true;
}

bool GoToParagraph(const BookFileContents& book, PlayState& play, std::int64_t number) {
  if (play.now.dead || !Exists(book, number)) return false;
  TakeStep(play);
  Arrive(book, play, number);
  return true;
}

}  // namespace tw
