#include "editors/book_characters.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QToolTip>

#include "text/codepage.h"

namespace tw::ui {
namespace {

// More than this many characters are counted, not shown.
constexpr std::size_t kCharactersNamed = 5;

QString CharacterName(char32_t c) {
  // A blank, a control or a lone accent would show as nothing in quotes.
  if (!QChar::isPrint(c) || QChar::isSpace(c) || QChar::isMark(c)) {
    return QStringLiteral("U+") + QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
  }
  return QString::fromUtf8("\u201C") + QString::fromUcs4(&c, 1) + QString::fromUtf8("\u201D");
}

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
  QStringList names;
  for (std::size_t i = 0; i < characters.size() && i < kCharactersNamed; ++i) names << CharacterName(characters[i]);
  if (characters.size() > kCharactersNamed) {
    names << QStringLiteral("%1 more").arg(static_cast<qulonglong>(characters.size() - kCharactersNamed));
  }
  QString list = names.size() == 1 ? names.front()
                                   : names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
                                         names.back();
  return list + (characters.size() == 1 ? QStringLiteral(" cannot be used: the book file has no such character.")
                                        : QStringLiteral(" cannot be used: the book file has no such characters."));
}

QString TextKeptAsItWas() { return QStringLiteral("The text was left as it was."); }

bool RefuseOutsideBook(QWidget* widget, const QRect& area, const QString& text, const QString& consequence) {
  std::u32string outside = CharactersOutsideBook(text);
  if (outside.empty()) return false;
  Say(widget, area, outside, consequence);
  return true;
}

BookCharactersValidator::BookCharactersValidator(QLineEdit* edit) : QValidator(edit) {
  connect(edit, &QLineEdit::inputRejected, this, [this, edit] {
    if (!refused_.empty()) Say(edit, edit->rect(), refused_, TextKeptAsItWas());
  });
}

QValidator::State BookCharactersValidator::validate(QString& input, int&) const {
  refused_ = CharactersOutsideBook(input);
  return refused_.empty() ? Acceptable : Invalid;
}

void BookTextBox::keyPressEvent(QKeyEvent* event) {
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
  if (source != nullptr && source->hasText() &&
      RefuseOutsideBook(this, cursorRect(), source->text(), TextKeptAsItWas())) {
    return;
  }
  QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace tw::ui
