/*
 * Runs the play window, where keys move through a book file, choose links, fight and test luck.
 * The whole state of the play is in play_: Restart makes it, the key handler and GoTo change it,
 * and ShowState redraws the screen and the sheet from it after each change. ShowPlayWindow is the
 * way in: it has the main window's book file read in the background and opens a window on the
 * result. The playtest runs in the background too and leaves play_ alone.
 */
#include "window/play_window.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <random>

#include "conversion/playtest.h"
#include "conversion/playtest_report.h"
#include "text/text.h"
#include "window/background_task.h"
#include "window/main_window.h"
#include "window/message_boxes.h"
#include "window/play_screen_view.h"
#include "window/playtest_view.h"
#include "window/qt_text.h"
#include "window_core/play_texts.h"

namespace tw::ui {
namespace {

constexpr int kShownDiceLines = 8;  // a long fight shows its last rounds

QLabel* SheetLabel(QWidget* parent, const char* id) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(id));
  return label;
}

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

std::uint64_t FreshSeed() {
  std::random_device device;
  // Two 32-bit draws make one 64-bit number, and the remainder leaves a seed from 0 to 999999.
  return (std::uint64_t(device()) << 32 | device()) % 1000000;  // short enough to note down
}

PlayWindow::PlayWindow(std::shared_ptr<const BookFileContents> book, std::uint64_t seed, QWidget* parent)
    : QDialog(parent), book_(std::move(book)) {
  setObjectName(QStringLiteral("ID_PLAY_WINDOW"));
  // The window deletes itself when closed, so it has to be created with new.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  setSizeGripEnabled(true);

  screen_ = new PlayScreenView(this);
  paragraph_ = SheetLabel(this, "ID_PLAY_PARAGRAPH");
  skill_ = SheetLabel(this, "ID_PLAY_SKILL");
  stamina_ = SheetLabel(this, "ID_PLAY_STAMINA");
  luck_ = SheetLabel(this, "ID_PLAY_LUCK");
  enemy_ = SheetLabel(this, "ID_PLAY_ENEMY");
  dice_ = SheetLabel(this, "ID_PLAY_DICE");
  dice_->setWordWrap(true);
  dice_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  // Room for the eight lines is reserved from the start, so the window does not have to make room
  // as the rounds come in.
  dice_->setMinimumHeight(dice_->fontMetrics().lineSpacing() * kShownDiceLines);

  auto* sheet = new QVBoxLayout;
  for (QLabel* label : {paragraph_, skill_, stamina_, luck_, enemy_}) sheet->addWidget(label);
  auto* keys = new QLabel(QStringLiteral("Up/Down: screens\nLeft/Right: choose\nEnter: turn to\nF: fight a round\n"
                                         "L: test your luck\nBackspace: back\nCtrl+G: go to\nCtrl+R: new play\n"
                                         "Ctrl+Shift+R: with a seed\nCtrl+T: playtest"),
                          this);
  keys->setEnabled(false);  // greyed: a reminder, not a control
  sheet->addStretch();
  sheet->addWidget(keys);

  auto* top = new QHBoxLayout;
  top->addWidget(screen_, 1);
  top->addLayout(sheet);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top, 1);
  all->addWidget(dice_);

  // Comes last, because it ends in ShowState, which writes to the screen and labels made above.
  Restart(seed);
}

void PlayWindow::Restart(std::uint64_t seed) {
  // play_ is replaced whole, so nothing of the earlier play carries over.
  play_ = StartPlay(*book_, seed);
  setWindowTitle(kCaption + QStringLiteral(" - ") + Utf8(PlayTitle(seed)));
  ShowState();
}

bool PlayWindow::GoTo(std::int64_t paragraph) {
  const bool moved = GoToParagraph(*book_, play_, paragraph);
  // A refused paragraph only beeps; the caller also learns of it from the result.
  if (!moved) Beep();
  ShowState();
  return moved;
}

void PlayWindow::keyPressEvent(QKeyEvent* event) {
  const BookFileContents& book = *book_;
  // The mask drops the keypad flag, so Enter on the number pad counts as a key without modifiers.
  const auto modifiers = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  bool done = false;
  // These commands return at once and skip the beep and redraw below; those that change the play
  // end in ShowState themselves. Ctrl+Shift+G does the same as Ctrl+G, while Ctrl+Shift+T is left
  // to QDialog.
  if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
    const bool shift = modifiers & Qt::ShiftModifier;
    switch (event->key()) {
      case Qt::Key_G: return AskParagraph();
      case Qt::Key_R: return shift ? AskSeed() : Restart(FreshSeed());
      case Qt::Key_T: return shift ? QDialog::keyPressEvent(event) : StartPlaytest();
      default: return QDialog::keyPressEvent(event);
    }
  }
  // Shift alone is let through, so the letter keys work as capitals too.
  if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier) return QDialog::keyPressEvent(event);
  switch (event->key()) {
    case Qt::Key_Up: done = MoveScreen(book, play_, -1); break;
    case Qt::Key_Down: done = MoveScreen(book, play_, 1); break;
    case Qt::Key_Left: done = PickMark(play_, -1); break;
    case Qt::Key_Right: done = PickMark(play_, 1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: done = FollowLink(book, play_); break;
    case Qt::Key_F: done = FightOneRound(book, play_); break;
    case Qt::Key_L: done = TryLuck(play_); break;
    case Qt::Key_Backspace: done = StepBack(book, play_); break;
    // Keys not used here keep their usual meaning in a dialog, such as Escape closing the window.
    default: return QDialog::keyPressEvent(event);
  }
  event->accept();
  if (!done) Beep();
  ShowState();
}

void PlayWindow::StartPlaytest() {
  // One playtest at a time: the flag is set before the work starts and cleared when its outcome
  // arrives.
  if (playtesting_) return Beep();
  playtesting_ = true;
  const PlaytestOptions options;
  // The null label leaves out the Cancel button, and the range 0 to 0 shows a busy bar without a
  // percentage.
  auto* busy = new QProgressDialog(QStringLiteral("Playing the book %1 times...").arg(options.runs), QString(), 0, 0, this);
  busy->setWindowTitle(kCaption);
  busy->setAttribute(Qt::WA_DeleteOnClose);
  busy->setMinimumDuration(0);
  busy->show();
  // The dialog deletes itself when closed, which the user may do before the work ends; the pointer
  // then becomes null and the close below is skipped.
  QPointer<QProgressDialog> shown(busy);
  // The work gets its own share of the book and a copy of the name, so it uses nothing of the
  // window while it runs.
  auto book = book_;
  const std::string name = bookName_;
  RunInBackground(
      this, [book, name, options] { return PlaytestOfBookFile(*book, {}, name, options); },
      [this, shown](PlaytestOutcome outcome) {
        playtesting_ = false;
        if (shown) shown->close();
        if (outcome.Refused()) {
          CentredMessageBox(this, BoxText(outcome.refusals), kCaption, QMessageBox::Warning, QMessageBox::Ok);
          return;
        }
        auto* view = new PlaytestView(QString::fromStdString(PlaytestText(outcome.report)), this);
        // Choosing a paragraph in the report moves the play there and brings this window to the
        // front. With `this` as context, the connection ends with the window.
        connect(view, &PlaytestView::ParagraphChosen, this, [this](std::int64_t paragraph) {
          GoTo(paragraph);
          activateWindow();
        });
        view->show();
        CentreOnWindow(view, this);
      });
}

void PlayWindow::AskParagraph() {
  bool ok = false;
  // The dialog works with int while npar may be wider, so the upper limit is capped at 1 << 30,
  // which fits an int.
  const int number = QInputDialog::getInt(this, kCaption, QStringLiteral("Go to paragraph:"), int(play_.now.paragraph),
                                          0, int(std::min<std::int64_t>(book_->npar, 1 << 30)), 1, &ok);
  if (ok) GoTo(number);
}

void PlayWindow::AskSeed() {
  bool ok = false;
  // The present seed is offered, so a plain OK starts again with the same one. Text that ParseSeed
  // refuses beeps and leaves the play as it was.
  const QString text = QInputDialog::getText(this, kCaption, QStringLiteral("Start again with the seed:"),
                                             QLineEdit::Normal, QString::number(play_.seed), &ok);
  if (!ok) return;
  std::uint64_t seed = 0;
  if (!ParseSeed(text.toStdString(), seed)) return Beep();
  Restart(seed);
}

void PlayWindow::ShowState() {
  const PlayPosition& now = play_.now;
  screen_->Show(CurrentScreen(play_), ChosenMark(play_));
  paragraph_->setText(Utf8(ParagraphText(now.paragraph, now.screen, play_.shown.screens.size())));
  const Scores& is = now.sheet.current;
  const Scores& was = now.sheet.initial;
  skill_->setText(Utf8(ScoreText("SKILL", is.skill, was.skill)));
  stamina_->setText(Utf8(ScoreText("STAMINA", is.stamina, was.stamina)));
  luck_->setText(Utf8(ScoreText("LUCK", is.luck, was.luck)));

  // The enemy chosen, else the one being fought.
  const PlayMark* mark = ChosenMark(play_);
  // SIZE_MAX stands for no enemy: it fails the size test below, which clears the label. A chosen
  // enemy mark then overrides the one being fought.
  std::size_t enemy = now.fighting >= 0 ? std::size_t(now.fighting) : SIZE_MAX;
  if (mark != nullptr && mark->kind == PlayMarkKind::Enemy) enemy = mark->index;
  const std::vector<BookFight>& fights = book_->paragraphs[std::size_t(now.paragraph)].fights;
  // The index is used in both lists, so both sizes are tested. A stamina below zero is shown as 0.
  if (enemy < fights.size() && enemy < now.enemyStamina.size()) {
    enemy_->setText(FromProgramText(fights[enemy].name) + QStringLiteral("\n") +
                    Utf8(ScoreText("SKILL", fights[enemy].skill, fights[enemy].skill)) + QStringLiteral("\n") +
                    Utf8(ScoreText("STAMINA", std::max<std::int64_t>(0, now.enemyStamina[enemy]), fights[enemy].stamina)));
  } else {
    enemy_->clear();
  }
  QStringList lines;
  const std::size_t first = now.diceLines.size() > kShownDiceLines ? now.diceLines.size() - kShownDiceLines : 0;
  for (std::size_t i = first; i < now.diceLines.size(); ++i) lines << Utf8(now.diceLines[i]);
  dice_->setText(lines.join(QLatin1Char('\n')));
}

void ShowPlayWindow(MainWindow* window) {
  if (window->BookFileBytes().empty()) {
    CentredMessageBox(window, BoxText(NothingToPlayBox()), kCaption, QMessageBox::Information, QMessageBox::Ok);
    return;
  }
  // The bytes are copied, so the reading does not depend on what the main window does with its own
  // in the meantime.
  auto bytes = std::make_shared<const std::string>(window->BookFileBytes());
  RunInBackground(window, [bytes] { return ReadBookFile(*bytes); }, [window](BookFileRead read) {
    if (!read.ok()) {
      CentredMessageBox(window, BoxText(BookNotPlayableBox(read.error)), kCaption, QMessageBox::Warning,
                        QMessageBox::Ok);
      return;
    }
    // Earlier play windows close only now that the new book has been read; after a failed read
    // they stay open.
    for (PlayWindow* old : window->findChildren<PlayWindow*>()) old->close();
    auto* play = new PlayWindow(std::make_shared<const BookFileContents>(std::move(read.book)), FreshSeed(), window);
    const std::string& input = window->CurrentPreferences().input;
    // Only the file name is kept: "books/cave.txt" gives "cave.txt". Without a separator
    // find_last_of returns npos, and npos + 1 is 0, so the whole name is used. StartPlaytest
    // passes it on to the report.
    if (!input.empty()) play->SetBookName(input.substr(input.find_last_of("/\\") + 1));
    play->show();
    CentreOnWindow(play, window);
    play->activateWindow();
  });
}

}  // namespace tw::ui
