// The preview box: a read-only view of the preview text (Windows-1252, CR LF
// line ends) that draws only the lines in sight, so a book of any size is
// shown at once and scrolls without delay.
//
// Positions are the preview's own: 0-based byte indexes of the CR LF text, so
// the paragraph offsets and the marks found in it need no translation.  A
// position is never left on the LF of a CR LF: that place is the line's end,
// like the CR.  A lone CR shows as a blank.
//
// It has a caret and a selection (mouse, arrow keys, Home/End, Page Up/Down,
// with Shift to extend) and copies the selection with the platform's Copy
// key or the context menu; the vertical scroll bar moves by whole lines.
// Window's thread only.
#pragma once

#include <QAbstractScrollArea>
#include <cstddef>
#include <string>
#include <vector>

namespace tw::ui {

class PreviewView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit PreviewView(QWidget* parent = nullptr);

  // Replaces the text; the caret goes to 0 and the view to the top.
  void SetText(std::string crlfText);
  const std::string& Text() const { return text_; }

  std::size_t LineCount() const { return lineStarts_.size(); }
  std::size_t LineOf(std::size_t position) const;
  std::size_t TopLine() const;
  int VisibleLines() const;  // whole lines that fit the view

  // The caret (an empty selection there); the selection runs from the anchor.
  std::size_t Caret() const { return caret_; }
  std::size_t SelectionStart() const { return std::min(anchor_, caret_); }
  void SetCaret(std::size_t position);
  // Scrolls as little as needed to bring the caret's line into sight.
  void ScrollCaretIntoView();
  // The selected text as a reader copies it: LF line ends.
  QString SelectedText() const;
  void Copy() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  std::size_t LineStart(std::size_t line) const { return lineStarts_[line]; }
  std::size_t LineEnd(std::size_t line) const;  // the CR of its CR LF, or the end of the text
  QString LineText(std::size_t line) const;
  std::size_t PositionAt(QPoint viewportPoint) const;
  std::size_t PositionInLine(std::size_t line, int x) const;
  std::size_t Clamp(std::size_t position) const;
  void MoveCaret(std::size_t position, bool extend);
  void UpdateScrollRange();
  int LineHeight() const;

  std::string text_;
  std::vector<std::size_t> lineStarts_{0};  // the position after each CR LF, 0 first
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;
  int goalX_ = -1;  // the column kept by Up and Down, in pixels
};

}  // namespace tw::ui
