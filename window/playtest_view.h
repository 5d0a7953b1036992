// The playtest's report in a window of its own (Ctrl+T in the play window):
// the report's text as the command line prints it, with the paragraph
// numbers as links that take the play window there.  Main thread.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QTextBrowser;

namespace tw::ui {

// The report's text as rich text: each paragraph number a link "#p12".
QString LinkedPlaytestText(const QString& text);

class PlaytestView : public QDialog {
  Q_OBJECT
 public:
  PlaytestView(const QString& reportText, QWidget* parent = nullptr);

  QTextBrowser* text = nullptr;  // ID_PLAYTEST_TEXT

 signals:
  void ParagraphChosen(std::int64_t paragraph);
};

}  // namespace tw::ui
