// A read-only view of an RTF document, as the help window shows the manual:
// the reader can scroll, select (with the mouse or the keyboard) and copy,
// but never sees a caret, and a left press on a web address reports that
// address once.  Moving over an address only changes the mouse pointer.
//
// The RTF is read by ReadRtf (editors/rtf_reader.h), so whatever that reader
// skips never shows.  The view's background is the palette's button colour.
// Main thread only.
#pragma once

#include <QPalette>
#include <QString>
#include <QTextDocument>
#include <QTextEdit>
#include <string_view>

#include "editors/rtf_reader.h"

namespace tw::ui {

// Replaces the content of `document` with the paragraphs of `rtf`: one block
// per paragraph, line breaks as line separators within it.  A run without a
// colour of its own takes the palette's text colour; links take its link
// colour and an underline, and their anchor is their own text.
void FillTextDocument(QTextDocument& document, const RtfDocument& rtf, const QPalette& palette);

class RichTextView : public QTextEdit {
  Q_OBJECT

 public:
  explicit RichTextView(QWidget* parent = nullptr);

  // Shows the document from its top.
  void ShowRtf(std::string_view rtf);

 signals:
  void LinkPressed(const QString& address);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressedOnLink_ = false;  // the button now down went down on a link
};

}  // namespace tw::ui
