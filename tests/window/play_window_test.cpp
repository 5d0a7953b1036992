/*
 * Plays a small converted book in the play window, through the keyboard for the most part, and
 * checks the labels, the screen and the recorded state after each step. The fixture converts the
 * book, opens the play from the main window and restarts it with a fixed seed, so the dice fall
 * the same way in each run. A move, a fight round or a Luck test can be taken back with Backspace,
 * and several tests compare the sheet before and after. The last two tests cover the playtest
 * report, whose paragraph numbers are links back into the play.
 */
#include <QLabel>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include "tests/window/window_fixture.h"
#include "window/play_screen_view.h"
#include "window/play_window.h"
#include "window/playtest_view.h"

namespace tw::ui {
namespace {

// The introduction leads to 1, which offers 2 and 3; the fight in 2 and the Luck test in 3 both
// lead to 4, where the book ends. Each kind of step thus has a paragraph of its own.
const char* const kPlayBook =
    "The tower is dark.\n"
    "\n"
    "1\n"
    "A door. If you open it, turn to 2. If you go down, turn to 3.\n"
    "\n"
    "2\n"
    "A rat attacks!\n"
    "RAT SKILL 5 STAMINA 4\n"
    "If you win, turn to 4.\n"
    "\n"
    "3\n"
    "The stair is wet. Test your Luck. If you are Lucky, turn to 4.\n"
    "\n"
    "4\n"
    "The lamp is lit. The end.\n";

class PlayWindowTest : public WindowTest {
 protected:
  // Set by OpenPlay and owned by the main window, so it must not be used before that call or after
  // the window is gone.
  PlayWindow* play = nullptr;

  // Converts the book, then Ctrl+P in the main window.
  void OpenPlay(const char* book = kPlayBook) {
    OpenWithBook(book, "EN");
    ASSERT_TRUE(Convert());
    PressPlay();
    // Keeps the event loop running until the window is there; the condition itself stores the
    // pointer.
    QTRY_VERIFY((play = window->findChild<PlayWindow*>(QStringLiteral("ID_PLAY_WINDOW"))) != nullptr);
    // The fixed seed makes the dice repeatable, which the fight test needs, as it expects the rat
    // to lose.
    play->Restart(12345);
  }

  void PressPlay() { QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier); }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(play, key, modifiers); }
  // The label is used without a check for null, so the id must be that of a label in the play
  // window.
  QString Label(const char* id) { return play->findChild<QLabel*>(QString::fromLatin1(id))->text(); }
};

TEST_F(PlayWindowTest, ABookNotConvertedCannotBePlayed) {
  Open();
  PressPlay();
  QApplication::processEvents();
  ASSERT_NE(LastBox(), nullptr);
  EXPECT_TRUE(LastBox()->text.startsWith(QStringLiteral("There is no book to play yet."))) << LastBox()->text.toStdString();
  EXPECT_EQ(window->findChild<PlayWindow*>(), nullptr);
}

TEST_F(PlayWindowTest, ArrowsAndEnterFollowTheChosenLinkAndBackspaceReturns) {
  OpenPlay();
  EXPECT_EQ(play->windowTitle(), QStringLiteral("Talewright - Play - seed 12345"));
  EXPECT_EQ(Label("ID_PLAY_PARAGRAPH"), QStringLiteral("Introduction"));
  const QString stamina = Label("ID_PLAY_STAMINA");
  EXPECT_TRUE(stamina.startsWith(QStringLiteral("STAMINA "))) << stamina.toStdString();

  Key(Qt::Key_Down);  // the introduction leads on to paragraph 1
  EXPECT_EQ(Label("ID_PLAY_PARAGRAPH"), QStringLiteral("\u00A7 1"));
  // Taken with the first link chosen, to be compared with the picture after the choice has moved.
  const QImage first = play->ScreenView()->Image();
  Key(Qt::Key_Right);
  EXPECT_NE(play->ScreenView()->Image(), first);  // the other link is shown inverted
  int beeps = MessageBoxAnswers::Beeps();
  Key(Qt::Key_Right);  // no third link
  EXPECT_EQ(MessageBoxAnswers::Beeps(), beeps + 1);
  Key(Qt::Key_Return);
  EXPECT_EQ(Label("ID_PLAY_PARAGRAPH"), QStringLiteral("\u00A7 3"));
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Label("ID_PLAY_PARAGRAPH"), QStringLiteral("\u00A7 1"));
  // Paragraph 1 has two links, so after one step left the first is chosen, whichever was chosen on
  // the return.
  Key(Qt::Key_Left);
  // Key_Enter is the key of the number pad and Key_Return the main one; both must follow the link.
  Key(Qt::Key_Enter);
  EXPECT_EQ(Label("ID_PLAY_PARAGRAPH"), QStringLiteral("\u00A7 2"));
}

TEST_F(PlayWindowTest, FRoundsAFightToItsEndAndBackspaceRestoresTheSheet) {
  OpenPlay();
  ASSERT_TRUE(play->GoTo(2));
  const QString before = Label("ID_PLAY_STAMINA");
  // One round for each F. The loop stops when either side has lost, and the limit of 100 keeps a
  // fight that makes no progress from hanging the test.
  for (int i = 0; i < 100 && play->State().now.enemyStamina.at(0) > 0 && !play->State().now.dead; ++i) Key(Qt::Key_F);
  const PlayPosition& now = play->State().now;
  ASSERT_TRUE(now.dead || now.enemyStamina[0] <= 0);
  const QString dice = Label("ID_PLAY_DICE");
  EXPECT_TRUE(dice.startsWith(QStringLiteral("Round 1: you "))) << dice.toStdString();
  EXPECT_TRUE(dice.endsWith(QStringLiteral("RAT is defeated."))) << dice.toStdString();
  // Current value first, then the initial one; the expected text is built from the state, so it
  // holds whatever values were rolled for the sheet.
  EXPECT_EQ(Label("ID_PLAY_STAMINA"),
            QStringLiteral("STAMINA %1/%2").arg(now.sheet.current.stamina).arg(now.sheet.initial.stamina));
  EXPECT_TRUE(Label("ID_PLAY_ENEMY").contains(QStringLiteral("STAMINA 0/4"))) << Label("ID_PLAY_ENEMY").toStdString();

  int beeps = MessageBoxAnswers::Beeps();
  Key(Qt::Key_F);  // the rat is beaten: nothing left to fight
  EXPECT_EQ(MessageBoxAnswers::Beeps(), beeps + 1);
  // Takes back the rounds only. An entry for paragraph 2 in the history is a step made inside it;
  // once the last entry is another paragraph, one more Backspace would leave the fight's
  // paragraph.
  while (play->State().now.paragraph == 2 && !play->State().history.empty() &&
         play->State().history.back().paragraph == 2) {
    Key(Qt::Key_Backspace);
  }
  EXPECT_EQ(Label("ID_PLAY_STAMINA"), before);
  EXPECT_EQ(Label("ID_PLAY_DICE"), QString());
}

TEST_F(PlayWindowTest, LTestsTheLuckOnceAndLuckLosesOne) {
  OpenPlay();
  ASSERT_TRUE(play->GoTo(3));
  // Read before the test so that the expected labels can be worked out: with a luck of 9, the
  // label must read 8/9 after the test and 9/9 once it is taken back.
  const std::int64_t luck = play->State().now.sheet.current.luck;
  Key(Qt::Key_L);
  EXPECT_EQ(Label("ID_PLAY_LUCK"), QStringLiteral("LUCK %1/%2").arg(luck - 1).arg(luck));
  EXPECT_TRUE(Label("ID_PLAY_DICE").startsWith(QStringLiteral("Luck: ")));
  int beeps = MessageBoxAnswers::Beeps();
  Key(Qt::Key_L);
  EXPECT_EQ(MessageBoxAnswers::Beeps(), beeps + 1);
  Key(Qt::Key_Backspace);
  // Both places are %1, so a single arg() fills them with the same number.
  EXPECT_EQ(Label("ID_PLAY_LUCK"), QStringLiteral("LUCK %1/%1").arg(luck));
}

TEST_F(PlayWindowTest, ABookWithoutLinksBeepsAtEnter) {
  // This book has no introduction, so the play starts at paragraph 1 and not at 0.
  OpenPlay("1\nNothing happens here, ever.\n");
  EXPECT_EQ(Label("ID_PLAY_PARAGRAPH"), QStringLiteral("\u00A7 1"));
  int beeps = MessageBoxAnswers::Beeps();
  // None of the six keys has anything to do here: no link, no fight, no Luck test and no earlier
  // step. Each must beep exactly once.
  for (Qt::Key k : {Qt::Key_Return, Qt::Key_Right, Qt::Key_F, Qt::Key_L, Qt::Key_Backspace, Qt::Key_Down}) Key(k);
  EXPECT_EQ(MessageBoxAnswers::Beeps(), beeps + 6);
  EXPECT_FALSE(play->GoTo(2));
}

TEST_F(PlayWindowTest, CtrlRStartsAgainAndTheScreenGrowsWithTheWindow) {
  OpenPlay();
  ASSERT_TRUE(play->GoTo(2));
  Key(Qt::Key_R, Qt::ControlModifier);
  // Paragraph 0 is the introduction. With the history empty as well, Backspace cannot lead back
  // into the play before the restart.
  EXPECT_EQ(play->State().now.paragraph, 0);
  EXPECT_TRUE(play->State().history.empty());
  // The number is left out of the comparison because this restart is not given a seed by the test.
  EXPECT_TRUE(play->windowTitle().startsWith(QStringLiteral("Talewright - Play - seed ")));

  QApplication::processEvents();
  EXPECT_EQ(play->ScreenView()->Scale(), 4);
  // Adds 336 by 192 pixels to the window. The layout follows only when events are processed, so
  // the scale is read after that.
  play->resize(play->width() + 84 * 4, play->height() + 48 * 4);
  QApplication::processEvents();
  EXPECT_GT(play->ScreenView()->Scale(), 4);
}

// Ctrl+T plays the book many times off the window's thread and shows the
// report; its paragraph numbers lead the play there.
TEST_F(PlayWindowTest, ThePlaytestReportLeadsBackToItsParagraphs) {
  OpenPlay();
  Key(Qt::Key_T, Qt::ControlModifier);
  PlaytestView* view = nullptr;
  // The report arrives from another thread after 10000 plays, hence a limit of 20 seconds. It is a
  // child of the play window, not of the main window.
  QTRY_VERIFY_WITH_TIMEOUT((view = play->findChild<PlaytestView*>(QStringLiteral("ID_PLAYTEST_WINDOW"))) != nullptr,
                           20000);
  const QString text = view->text->toPlainText();
  EXPECT_TRUE(text.startsWith(QStringLiteral("Playtest of book.txt: 10000 plays"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Shortest route to paragraph 4"))) << text.toStdString();
  EXPECT_TRUE(view->text->toHtml().contains(QStringLiteral("href=\"#p4\"")));
  // Sends the signal a click on the link would send, so the test need not know where the link is
  // drawn.
  emit view->text->anchorClicked(QUrl(QStringLiteral("#p3")));
  EXPECT_EQ(play->State().now.paragraph, 3);
}

// Needs no window or book: the function turns plain report text into HTML. The sample holds
// paragraph numbers after the word "paragraph", in a route and before a colon, next to plain
// counts that must stay unlinked.
TEST(PlaytestView, NumbersOfParagraphsBecomeLinks) {
  const QString html = LinkedPlaytestText(QStringLiteral("Shortest route to paragraph 40 (3 paragraphs): 1 -> 5 -> 40\n"
                                                         "     1:10000      2:4981\n"
                                                         "won:  25.4%  (2541)"));
  for (const char* link : {"#p40", "#p1", "#p5", "#p2"}) EXPECT_TRUE(html.contains(QString::fromLatin1(link))) << link;
  // The closing quote belongs to the search, so that a link to a longer number starting with 3
  // would not match.
  EXPECT_FALSE(html.contains(QStringLiteral("#p3\""))) << "a count of paragraphs is no paragraph";
  EXPECT_FALSE(html.contains(QStringLiteral("#p2541")));
  EXPECT_FALSE(html.contains(QStringLiteral("#p10000")));
}

}  // namespace
}  // namespace tw::ui
