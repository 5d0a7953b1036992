/*
 * Shows the program's message boxes over their owner, or only records them while answering mode is
 * on. CentredMessageBox, ShowCentredNotice and Beep look at one shared AnswerState, which the
 * MessageBoxAnswers calls reset, fill and read. A box that is really shown gets the program icon
 * and an event filter that centres it on its Show event. StartAnswering has to come before
 * AnswerNext, because it throws away whatever was queued.
 */
#include "window/message_boxes.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

// The icons are compiled into the window's static library; nothing refers to
// them by name, so they are registered by hand before their first use.
static void RegisterIcons() { Q_INIT_RESOURCE(talewright); }

namespace tw::ui {
namespace {

struct AnswerState {
  bool answering = false;
  std::deque<QMessageBox::StandardButton> queued;
  std::vector<ShownBox> shown;
  int beeps = 0;
};

AnswerState& State() {
  static AnswerState state;
  return state;
}

// The order of the list decides, not the order of the buttons: Yes and No give No, Ok and Cancel
// give Ok, and Yes, No and Cancel give Cancel. A box with none of the four gives NoButton.
QMessageBox::StandardButton DefaultAnswer(QMessageBox::StandardButtons buttons) {
  for (auto b : {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::No, QMessageBox::Yes}) {
    if (buttons.testFlag(b)) return b;
  }
  return QMessageBox::NoButton;
}

// Half-way between two edges, a half going to the even neighbour.
int Midpoint(int sum) { return static_cast<int>(std::nearbyint(sum / 2.0)); }

// Centres a box once it has its final size, just before it appears.
class CentreWhenShown : public QObject {
 public:
  // The filter is a child of its box, so it is deleted with it, also when the box lives on the
  // stack.
  CentreWhenShown(QWidget* box, QWidget* reference) : QObject(box), reference_(reference) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) CentreOnWindow(static_cast<QWidget*>(watched), reference_);
    // False lets the Show event go on to the box, which still has to handle it.
    return false;
  }

 private:
  QWidget* reference_;
};

}  // namespace

void RegisterResources() {
  static const bool registered = [] {
    RegisterIcons();
    return true;
  }();
  (void)registered;
}

QIcon ProgramIcon() {
  // The :/icons paths resolve only once the resource is registered, and the icon is built a single
  // time, so this comes first.
  RegisterResources();
  static const QIcon icon = [] {
    QIcon i;
    for (int size : {16, 32, 48, 64, 128, 256}) i.addFile(QStringLiteral(":/icons/AICO_%1.png").arg(size));
    return i;
  }();
  return icon;
}

QMessageBox::StandardButton CentredMessageBox(QWidget* owner, const QString& text, const QString& caption,
                                              QMessageBox::Icon icon, QMessageBox::StandardButtons buttons) {
  AnswerState& state = State();
  if (state.answering) {
    QMessageBox::StandardButton answer = DefaultAnswer(buttons);
    // Queued answers are used up in the order they were added, and returned without a look at
    // `buttons`.
    if (!state.queued.empty()) {
      answer = state.queued.front();
      state.queued.pop_front();
    }
    // The record keeps the text with its CRs; only a box really shown has them turned into line
    // feeds.
    state.shown.push_back({caption, text, icon, buttons, answer});
    return answer;
  }
  QString shownText = text;
  shownText.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QMessageBox box(icon, caption, shownText, buttons, owner);
  box.setWindowIcon(ProgramIcon());
  box.installEventFilter(new CentreWhenShown(&box, owner));
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox* ShowCentredNotice(QWidget* owner, const QString& text, const QString& caption, QMessageBox::Icon icon) {
  AnswerState& state = State();
  if (state.answering) {
    // A notice is recorded with OK and takes nothing from the queue, so a queued answer waits for
    // the next CentredMessageBox.
    state.shown.push_back({caption, text, icon, QMessageBox::Ok, QMessageBox::Ok});
    return nullptr;
  }
  QString shownText = text;
  shownText.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  auto* box = new QMessageBox(icon, caption, shownText, QMessageBox::Ok, owner);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  // As a modal box looks: a title and a close button, no minimise or maximise.
  box->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  box->setWindowIcon(ProgramIcon());
  box->installEventFilter(new CentreWhenShown(box, owner));
  // Flags and filter are set before this: changing the flags hides a visible widget, and the
  // filter has to be there to see the Show event.
  box->show();
  return box;
}

void CentreOnWindow(QWidget* window, QWidget* reference) {
  window->setWindowIcon(ProgramIcon());
  if (reference == nullptr) reference = window->parentWidget();
  if (reference == nullptr) return;
  // A reference inside a window stands for its whole top-level window.
  QRect r = reference->window()->frameGeometry();
  QRect w = window->frameGeometry();
  // Right and bottom edges as exclusive coordinates.
  int x = Midpoint(r.left() + r.left() + r.width() - w.width());
  // The sum is twice the wanted edge. With a reference at top 100 and 301 high, and a window 200
  // high, it is 301, and Midpoint turns 150.5 into 150.
  int y = Midpoint(r.top() + r.top() + r.height() - w.height());
  window->move(x, y);
  window->raise();
}

void Beep() {
  // Counted in both modes; only the sound is left out while answering.
  ++State().beeps;
  if (!State().answering) QApplication::beep();
}

void MessageBoxAnswers::StartAnswering() {
  // A fresh state also drops earlier records and the beep count.
  State() = AnswerState{};
  State().answering = true;
}
// This empties the records too, so Shown and Beeps have to be read before it.
void MessageBoxAnswers::StopAnswering() { State() = AnswerState{}; }
void MessageBoxAnswers::AnswerNext(QMessageBox::StandardButton answer) { State().queued.push_back(answer); }
const std::vector<ShownBox>& MessageBoxAnswers::Shown() { return State().shown; }
void MessageBoxAnswers::ClearShown() { State().shown.clear(); }
int MessageBoxAnswers::Beeps() { return State().beeps; }

}  // namespace tw::ui
