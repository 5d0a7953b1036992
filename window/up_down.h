// A pair of arrow buttons that steps a number up and down within a range,
// wrapping from the top of the range to its bottom and back; the Up and Down
// keys step it too, on the control and on its buddy.  It shows no number itself: it writes each new value into
// its buddy text box, and the window shows it elsewhere.
#pragma once

#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

namespace tw::ui {

class UpDown : public QWidget {
  Q_OBJECT
 public:
  explicit UpDown(QWidget* parent = nullptr);

  void SetRange(int lowest, int highest);
  void SetBuddy(QLineEdit* buddy);
  int Value() const;            // the buddy's number (the lowest when it holds none)
  void StepBy(int steps);       // +1 up, -1 down, wrapping

  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton* up_;
  QToolButton* down_;
  QLineEdit* buddy_ = nullptr;
  int lowest_ = 0;
  int highest_ = 9;
};

}  // namespace tw::ui
