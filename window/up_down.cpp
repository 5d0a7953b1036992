/*
 * Steps the number held in a buddy text box by arrow buttons or keys. The box is the one place the
 * value is kept: each step reads it, adds, wraps and writes it back. Without a buddy, stepping
 * does nothing.
 */
#include "window/up_down.h"

#include <QKeyEvent>

#include "text/text.h"
#include "window/qt_text.h"

namespace tw::ui {

UpDown::UpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  for (QToolButton* b : {up_, down_}) {
    b->setAutoRepeat(true);
    // A click leaves the keyboard focus where it was, for instance in the buddy.
    b->setFocusPolicy(Qt::NoFocus);
  }
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  up_->setObjectName(QStringLiteral("up"));
  down_->setObjectName(QStringLiteral("down"));
  connect(up_, &QToolButton::clicked, this, [this] { StepBy(1); });
  connect(down_, &QToolButton::clicked, this, [this] { StepBy(-1); });
}

void UpDown::SetRange(int lowest, int highest) {
  lowest_ = lowest;
  highest_ = highest;
}

void UpDown::SetBuddy(QLineEdit* buddy) {
  buddy_ = buddy;
  buddy_->installEventFilter(this);  // the arrow keys step the number while the buddy has the focus
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
  if (watched == buddy_ && event->type() == QEvent::KeyPress) {
    int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      StepBy(key == Qt::Key_Up ? 1 : -1);
      // Stops the key here, so the text box does not handle it too.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

int UpDown::Value() const {
  if (buddy_ == nullptr) return lowest_;
  return static_cast<int>(NumberValue(ToProgramText(buddy_->text())));
}

void UpDown::StepBy(int steps) {
  if (buddy_ == nullptr) return;
  int value = Value() + steps;
  // Passing an end lands on the other end, with no remainder carried: in 0 to 9, 9 + 1 gives 0,
  // and so does 8 + 5.
  if (value > highest_) value = lowest_;
  if (value < lowest_) value = highest_;
  buddy_->setText(QString::number(value));
}

void UpDown::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up) return StepBy(1);
  if (event->key() == Qt::Key_Down) return StepBy(-1);
  QWidget::keyPressEvent(event);
}

void UpDown::resizeEvent(QResizeEvent*) {
  int half = height() / 2;
  up_->setGeometry(0, 0, width(), half);
  // The lower button takes the odd pixel: height 25 splits into 12 and 13.
  down_->setGeometry(0, half, width(), height() - half);
}

}  // namespace tw::ui
