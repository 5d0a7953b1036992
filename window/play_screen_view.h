// The handheld's screen in the play window: one 84 × 48 screen of the play,
// its chosen mark inverted, drawn in the handheld's two colours at the
// largest whole scale that fits (4 × at first), pixel for pixel.
#pragma once

#include <QImage>
#include <QWidget>

#include "window_core/play_paragraph.h"

namespace tw::ui {

class PlayScreenView : public QWidget {
  Q_OBJECT
 public:
  explicit PlayScreenView(QWidget* parent = nullptr);

  // The screen and its mark to invert (null for none).
  void Show(const PlayScreen& screen, const PlayMark* chosen);
  const QImage& Image() const { return image_; }  // 84 × 48, as drawn before scaling
  int Scale() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};

}  // namespace tw::ui
