// A ring in the highlight colour on the edge of the control that has the
// keyboard focus, for controls whose own look shows the focus faintly or not
// at all: the result boxes, the image buttons, and a number shown apart from
// the hidden text box that holds it.  The ring lies inside the control's
// rectangle, over its frame, so no control of the fixed layout moves or grows.
// Main thread only.
#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

namespace tw::ui {

class FocusRing final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 2;

  // A ring over the controls of `window`, which it must be created after so
  // that it lies above them.
  explicit FocusRing(QWidget* window);

  // Rings `shownAt` (by default the control itself) while `control` or a
  // child of it has the focus.
  void Watch(QWidget* control, QWidget* shownAt = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Watched {
    QPointer<QWidget> control;
    QPointer<QWidget> shownAt;
  };
  void Follow(QWidget* focused);

  std::vector<Watched> watched_;
};

}  // namespace tw::ui
