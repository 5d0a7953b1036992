// Message boxes and secondary windows: owned by a window, centred on it and
// showing the program icon.
//
// Every box of the program goes through CentredMessageBox, which is also the
// seam for tests: in answering mode no box is shown; each one is recorded and
// gets the next queued answer (or its default button when none is queued).
// Texts use a single CR between lines, as the program writes them.  Main
// thread only.
#pragma once

#include <QIcon>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <deque>
#include <vector>

namespace tw::ui {

inline const QString kCaption = QStringLiteral("Talewright");

// The lines of a box's text, joined by the single CR the program writes.
inline QString JoinLines(std::initializer_list<QString> lines) { return QStringList(lines).join(QLatin1Char('\r')); }

// Makes the built-in icons and images available (once; any later call does nothing).
void RegisterResources();

// The program icon, at every size it is drawn in.
QIcon ProgramIcon();

// Shows the box and returns the button pressed.
QMessageBox::StandardButton CentredMessageBox(QWidget* owner, const QString& text, const QString& caption,
                                              QMessageBox::Icon icon, QMessageBox::StandardButtons buttons);

// Shows a box with an OK button that leaves its owner free: the owner may be
// used, or closed (the box goes with it), while the box is up.  Returns at
// once; the box deletes itself when closed.  Null in answering mode, where
// it is recorded as CentredMessageBox records its boxes.
QMessageBox* ShowCentredNotice(QWidget* owner, const QString& text, const QString& caption, QMessageBox::Icon icon);

// Gives `window` the program icon and moves it so that its centre is the
// centre of `reference` (its parent when null), outer frames compared.  Not
// clamped to the screen.
void CentreOnWindow(QWidget* window, QWidget* reference = nullptr);

// The exclamation beep of a search that found nothing.
void Beep();

struct ShownBox {
  QString caption;
  QString text;
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton answer;
};

// The test seam.
struct MessageBoxAnswers {
  static void StartAnswering();   // from now on no box is shown
  static void StopAnswering();
  static void AnswerNext(QMessageBox::StandardButton answer);
  static const std::vector<ShownBox>& Shown();
  static void ClearShown();
  static int Beeps();
};

}  // namespace tw::ui
