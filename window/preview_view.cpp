/*
 * Shows CR LF text in a scroll area whose scroll bar value is the index of the top line. SetText
 * splits the text into line starts; painting, mouse positions and key moves look lines up there
 * and measure the shown text to get from columns to pixels. Caret moves by key or mouse end in
 * MoveCaret, which clamps the position, scrolls and repaints. Caret and anchor are either 0 or a
 * result of Clamp, so the other methods use them as indexes without checking again.
 */
#include "window/preview_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "window_core/preview_search.h"
#include "window/qt_text.h"

namespace tw::ui {
namespace {

constexpr int kMargin = 4;  // around the text, as a text box leaves it

}  // namespace

PreviewView::PreviewView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  verticalScrollBar()->setSingleStep(1);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), [this] { viewport()->update(); });
  UpdateScrollRange();
}

void PreviewView::SetText(std::string crlfText) {
  text_ = std::move(crlfText);
  lineStarts_ = PreviewLineStarts(text_);
  caret_ = anchor_ = 0;
  goalX_ = -1;
  UpdateScrollRange();
  verticalScrollBar()->setValue(0);
  // Needed besides setValue, which signals nothing when the bar already stands at 0.
  viewport()->update();
}

std::size_t PreviewView::LineOf(std::size_t position) const {
  auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), position);
  return static_cast<std::size_t>(after - lineStarts_.begin()) - 1;
}

std::size_t PreviewView::LineEnd(std::size_t line) const {
  // The next line's start less 2 is the CR; the last line has no line break to take off.
  return line + 1 < lineStarts_.size() ? lineStarts_[line + 1] - 2 : text_.size();
}

QString PreviewView::LineText(std::size_t line) const {
  std::string_view bytes(text_.data() + LineStart(line), LineEnd(line) - LineStart(line));
  QString shown = FromProgramText(bytes);
  // One character replaces one, so columns in the shown text still equal byte offsets in the line.
  shown.replace(QLatin1Char('\r'), QLatin1Char(' '));  // a lone CR: no line break of its own
  return shown;
}

std::size_t PreviewView::TopLine() const { return static_cast<std::size_t>(std::max(0, verticalScrollBar()->value())); }

int PreviewView::LineHeight() const { return std::max(1, fontMetrics().lineSpacing()); }

// At least 1, so that the page keys still move when the box is lower than a line.
int PreviewView::VisibleLines() const { return std::max(1, (viewport()->height() - kMargin) / LineHeight()); }

std::size_t PreviewView::Clamp(std::size_t position) const {
  position = std::min(position, text_.size());
  std::size_t line = LineOf(position);
  return std::min(position, LineEnd(line));
}

void PreviewView::SetCaret(std::size_t position) {
  caret_ = anchor_ = Clamp(position);
  goalX_ = -1;
  viewport()->update();
}

void PreviewView::ScrollCaretIntoView() {
  const int line = static_cast<int>(LineOf(caret_));
  const int top = verticalScrollBar()->value();
  if (line < top) {
    verticalScrollBar()->setValue(line);
  } else if (line >= top + VisibleLines()) {
    verticalScrollBar()->setValue(line - VisibleLines() + 1);
  }
}

QString PreviewView::SelectedText() const {
  const std::size_t from = SelectionStart(), to = std::max(anchor_, caret_);
  QString selected = FromProgramText(std::string_view(text_).substr(from, to - from));
  selected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return selected;
}

void PreviewView::Copy() const {
  if (anchor_ != caret_) QApplication::clipboard()->setText(SelectedText());
}

// Leaves goalX_ alone, so a caller that moves the caret sideways must set it to -1 itself.
void PreviewView::MoveCaret(std::size_t position, bool extend) {
  caret_ = Clamp(position);
  if (!extend) anchor_ = caret_;
  ScrollCaretIntoView();
  viewport()->update();
}

void PreviewView::UpdateScrollRange() {
  const int visible = VisibleLines();
  const int lines = static_cast<int>(std::min<std::size_t>(lineStarts_.size(), INT32_MAX));
  // The last top line still fills the view: 100 lines with 20 visible give 0 to 80. A value beyond
  // a shrunken range is pulled back by the scroll bar.
  verticalScrollBar()->setRange(0, std::max(0, lines - visible));
  verticalScrollBar()->setPageStep(visible);
}

std::size_t PreviewView::PositionInLine(std::size_t line, int x) const {
  const QString shown = LineText(line);
  const QFontMetrics metrics = fontMetrics();
  int column = 0;
  while (column < shown.size()) {
    const int left = metrics.horizontalAdvance(shown.left(column));
    const int right = metrics.horizontalAdvance(shown.left(column + 1));
    // The nearer edge of the character wins: for one from 16 to 24 pixels, x 19 puts the caret
    // before it and x 20 after it. Whole prefixes are measured, as in paintEvent, so both agree on
    // where a column lies.
    if (x < (left + right) / 2) break;
    ++column;
  }
  // Every shown character is one byte of the line.
  return LineStart(line) + static_cast<std::size_t>(column);
}

std::size_t PreviewView::PositionAt(QPoint point) const {
  // Half the margin lies above the first row, as in paintEvent. A point above the view counts as
  // the top row, and one past the text as the last line.
  const int row = std::max(0, (point.y() - kMargin / 2) / LineHeight());
  const std::size_t line = std::min(TopLine() + static_cast<std::size_t>(row), lineStarts_.size() - 1);
  return PositionInLine(line, point.x() - kMargin);
}

void PreviewView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const QPalette::ColorGroup group = !isEnabled() ? QPalette::Disabled : hasFocus() ? QPalette::Active : QPalette::Inactive;
  const QPalette& p = palette();
  const QFontMetrics metrics = fontMetrics();
  const int height = LineHeight();
  const std::size_t from = SelectionStart(), to = std::max(anchor_, caret_);
  const std::size_t top = TopLine();
  // One line more than fits whole, for the row cut off at the bottom edge.
  const std::size_t last = std::min(lineStarts_.size(), top + static_cast<std::size_t>(VisibleLines()) + 1);
  painter.setFont(font());
  for (std::size_t line = top; line < last; ++line) {
    const int y = kMargin / 2 + static_cast<int>(line - top) * height;
    const QString shown = LineText(line);
    const std::size_t start = LineStart(line), end = LineEnd(line);
    // The position must not lie before the line's start, or the unsigned subtraction wraps; one
    // past the line's end is measured as the end.
    const auto xOf = [&](std::size_t position) {
      return kMargin + metrics.horizontalAdvance(shown.left(static_cast<qsizetype>(std::min(position, end) - start)));
    };
    // A line is marked even when just its line break is selected, but not when the selection stops
    // at its first column. In "ab", CR LF, "cd" a selection from 2 to 4 marks a blank after "ab"
    // and nothing on the next line.
    if (from < to && from <= end && to > start) {
      const int left = xOf(std::max(from, start));
      // A selection that goes on past the line's end covers its line break too.
      const int right = to > end ? xOf(end) + metrics.horizontalAdvance(QLatin1Char(' ')) : xOf(to);
      painter.fillRect(QRect(left, y, right - left, height), p.brush(group, QPalette::Highlight));
    }
    painter.setPen(p.color(group, QPalette::Text));
    painter.drawText(QPoint(kMargin, y + metrics.ascent()), shown);
    if (from < to && from <= end && to > start) {
      painter.save();
      // The whole line is drawn again and clipped to the selection, so the letters stay exactly
      // where the first drawing put them.
      painter.setClipRect(QRect(xOf(std::max(from, start)), y, xOf(std::min(to, end)) - xOf(std::max(from, start)), height));
      painter.setPen(p.color(group, QPalette::HighlightedText));
      painter.drawText(QPoint(kMargin, y + metrics.ascent()), shown);
      painter.restore();
    }
    if (hasFocus() && LineOf(caret_) == line) {
      const int x = xOf(caret_);
      painter.fillRect(QRect(x, y, 1, height), p.color(group, QPalette::Text));
    }
  }
}

void PreviewView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A new height changes how many lines fit, and with it the last top line and the page step.
  UpdateScrollRange();
}

void PreviewView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    Copy();
    return;
  }
  const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
  const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
  const std::size_t line = LineOf(caret_);
  // Up and Down keep the column where they started, in pixels.
  const auto toLine = [&](std::ptrdiff_t by) {
    if (goalX_ < 0) {
      goalX_ = fontMetrics().horizontalAdvance(LineText(line).left(static_cast<qsizetype>(caret_ - LineStart(line))));
    }
    const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(lineStarts_.size()) - 1;
    const auto target = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(line) + by, 0, last));
    const int keep = goalX_;
    MoveCaret(PositionInLine(target, keep), extend);
    goalX_ = keep;
  };
  switch (event->key()) {
    case Qt::Key_Left:
      goalX_ = -1;
      // At position 0 the caret stays, but MoveCaret still runs so that Left without Shift drops a
      // selection.
      if (caret_ == LineStart(line) && line > 0) MoveCaret(LineEnd(line - 1), extend);
      else if (caret_ > 0) MoveCaret(caret_ - 1, extend);
      else MoveCaret(caret_, extend);
      return;
    case Qt::Key_Right:
      goalX_ = -1;
      // The jump over the line break is needed: one step from the CR lands on the LF, which Clamp
      // would turn back into the CR, and the caret would never leave the line.
      if (caret_ == LineEnd(line) && line + 1 < lineStarts_.size()) MoveCaret(LineStart(line + 1), extend);
      else MoveCaret(caret_ + 1, extend);
      return;
    case Qt::Key_Up: toLine(-1); return;
    case Qt::Key_Down: toLine(1); return;
    case Qt::Key_PageUp: toLine(-VisibleLines()); return;
    case Qt::Key_PageDown: toLine(VisibleLines()); return;
    case Qt::Key_Home:
      goalX_ = -1;
      MoveCaret(control ? 0 : LineStart(line), extend);
      return;
    case Qt::Key_End:
      goalX_ = -1;
      MoveCaret(control ? text_.size() : LineEnd(line), extend);
      return;
    default:
      QAbstractScrollArea::keyPressEvent(event);
  }
}

void PreviewView::mousePressEvent(QMouseEvent* event) {
  // Other buttons leave the caret alone, so a right click keeps the selection for the menu's Copy.
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  goalX_ = -1;
  MoveCaret(PositionAt(event->position().toPoint()), (event->modifiers() & Qt::ShiftModifier) != 0);
}

void PreviewView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  goalX_ = -1;
  // Always extends: the anchor stays where the press put it.
  MoveCaret(PositionAt(event->position().toPoint()), true);
}

void PreviewView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* copy = menu.addAction(QStringLiteral("Copy"), this, &PreviewView::Copy);
  copy->setEnabled(anchor_ != caret_);
  if (!actions().isEmpty()) menu.addSeparator();
  menu.addActions(actions());  // the owner's, such as Play
  menu.exec(event->globalPos());
}

void PreviewView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The caret and the highlight's colours depend on the focus.
  viewport()->update();
}

void PreviewView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

}  // namespace tw::ui
