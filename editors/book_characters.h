// Characters that the book file cannot hold (those without a Windows-1252
// form: arrows, thin spaces, emoji) never get into the editors' texts, so
// nothing the user types turns into "?" on its way into a replacement pair.
//
// An editor refuses the whole change that would bring such a character in,
// whether it was typed, pasted, dropped or composed by an input method: a
// paste of good and bad characters leaves the text as it was, since keeping
// only a part of it would change what the user meant.  The refusal is told
// in a tooltip at the place of the change, naming the characters.  Main
// thread only.
#pragma once

#include <QPlainTextEdit>
#include <QRect>
#include <QString>
#include <QValidator>
#include <string>
#include <string_view>

class QLineEdit;

namespace tw::ui {

// The characters of `text` that the book file cannot hold, each once, in
// the order of their first appearance.
std::u32string CharactersOutsideBook(const QString& text);

// Names the characters (at least one) for a gamebook author:
// "“→” cannot be used: the book file has no such character."  An invisible
// character is named by its code point ("U+2009").
QString OutsideBookMessage(std::u32string_view characters);

// When `text` holds characters that the book file cannot hold, tells the
// user in a tooltip below `area` of `widget` (OutsideBookMessage, then
// `consequence` on a line of its own) and answers true.
bool RefuseOutsideBook(QWidget* widget, const QRect& area, const QString& text, const QString& consequence);

// What an edit says when it did not take a change.
QString TextKeptAsItWas();

// A line edit's guard: refuses every change that would bring such a
// character in, so the edit keeps its text, and says so below the edit.
class BookCharactersValidator final : public QValidator {
 public:
  explicit BookCharactersValidator(QLineEdit* edit);
  State validate(QString& input, int& pos) const override;

 private:
  mutable std::u32string refused_;  // of the last change validated
};

// A multi-line box with the same guard.
class BookTextBox final : public QPlainTextEdit {
 public:
  explicit BookTextBox(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace tw::ui
