/*
 * Screens text against Windows-1252 before an editor takes it. CharactersOutsideBook does the test
 * for both guards. The line edit's validator sees the text a change would produce, while the
 * multi-line box tests only what is coming in, at each of its three event handlers. A refusal ends
 * in Say, which shows the tooltip.
 */
#include "editors/book_characters.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QToolTip>

#include "text/codepage.h"
#include "text/outside_book.h"

namespace tw::ui {
namespace {

void Say(QWidget* widget, const QRect& area, std::u32string_view outside, const QString& consequence) {
  QString message = OutsideBookMessage(outside);
  if (!consequence.isEmpty()) message += QLatin1Char('\n') + consequence;
  if (widget != nullptr) QToolTip::showText(widget->mapToGlobal(area.bottomLeft()), message, widget);
}

}  // namespace

std::u32string CharactersOutsideBook(const QString& text) {
  return CharactersWithoutWindows1252Form(text.toStdU32String());
}

QString OutsideBookMessage(std::u32string_view characters) {
  return QString::fromStdString(tw::OutsideBookMessage(characters));
}

QString TextKeptAsItWas() {
  return QString::fromUtf8(kTextKeptAsItWas.data(), static_cast<qsizetype>(kTextKeptAsItWas.size()));
}

// A null `widget` only drops the tooltip; the answer is still true, so the caller must still
// discard the change.
bool RefuseOutsideBook(QWidget* widget, const QRect& area, const QString& text, const QString& consequence) {
  std::u32string outside = CharactersOutsideBook(text);
  if (outside.empty()) return false;
  Say(widget, area, outside, consequence);
  return true;
}

BookCharactersValidator::BookCharactersValidator(QLineEdit* edit) : QValidator(edit) {
  // QLineEdit also emits inputRejected for input beyond its maximum length, where `refused_` can
  // be empty and no tooltip is due.
  connect(edit, &QLineEdit::inputRejected, this, [this, edit] {
    if (!refused_.empty()) Say(edit, edit->rect(), refused_, TextKeptAsItWas());
  });
}

// Invalid makes QLineEdit take back the user's change and then emit inputRejected, so `refused_`
// must be set here first.
QValidator::State BookCharactersValidator::validate(QString& input, int&) const {
  refused_ = CharactersOutsideBook(input);
  return refused_.empty() ? Acceptable : Invalid;
}

void BookTextBox::keyPressEvent(QKeyEvent* event) {
  // Arrows and similar keys carry no text, so they pass through to the base class.
  if (RefuseOutsideBook(this, cursorRect(), event->text(), TextKeptAsItWas())) {
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void BookTextBox::inputMethodEvent(QInputMethodEvent* event) {
  if (RefuseOutsideBook(this, cursorRect(), event->commitString(), TextKeptAsItWas())) {
    QInputMethodEvent nothing;  // ends the composition without committing it
    QPlainTextEdit::inputMethodEvent(&nothing);
    event->accept();
    return;
  }
  QPlainTextEdit::inputMethodEvent(event);
}

void BookTextBox::insertFromMimeData(const QMimeData* source) {
  // A source without text goes to the base class unjudged.
  if (source != nullptr && source->hasText() &&
      RefuseOutsideBook(this, cursorRect(), source->text(), TextKeptAsItWas())) {
    return;
  }
  QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace tw::ui
