/*
 * Turns one screen of the play into a small two-colour image and paints it enlarged in the middle
 * of the widget. Show redraws the image and asks for a repaint; paintEvent works from the image
 * alone, which the constructor fills with the light colour so that there is something to paint
 * before the first Show.
 */
#include "window/play_screen_view.h"

#include <QPainter>
#include <algorithm>

namespace tw::ui {
namespace {

constexpr int kStartScale = 4;
constexpr int kGlyphWidth = kScreenWidth / kScreenColumns;
constexpr int kGlyphHeight = kScreenHeight / kScreenRows;
const QRgb kDark = qRgb(24, 28, 24);
const QRgb kLight = qRgb(214, 222, 204);

}  // namespace

PlayScreenView::PlayScreenView(QWidget* parent)
    : QWidget(parent), image_(kScreenWidth, kScreenHeight, QImage::Format_RGB32) {
  image_.fill(kLight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setFocusPolicy(Qt::NoFocus);  // the keys are the play window's
}

void PlayScreenView::Show(const PlayScreen& screen, const PlayMark* chosen) {
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) image_.setPixel(x, y, screen.pixels.Pixel(x, y) ? kDark : kLight);
  }
  if (chosen != nullptr) {
    const ScreenPlace& p = chosen->place;
    // The mark covers whole character cells: column 2 with length 3 inverts cells 2, 3 and 4. Both
    // loops stop at the screen's edge, since a mark running past it would address pixels outside
    // the image.
    for (int y = p.row * kGlyphHeight; y < (p.row + 1) * kGlyphHeight && y < kScreenHeight; ++y) {
      for (int x = p.column * kGlyphWidth; x < (p.column + p.length) * kGlyphWidth && x < kScreenWidth; ++x) {
        // The image holds only these two opaque colours, so comparing with one of them is exact.
        image_.setPixel(x, y, image_.pixel(x, y) == kDark ? kLight : kDark);
      }
    }
  }
  update();
}

// The tighter direction decides: 500 × 200 gives min(5, 4) = 4. A widget smaller than the screen
// still gets 1, not 0.
int PlayScreenView::Scale() const { return std::max(1, std::min(width() / kScreenWidth, height() / kScreenHeight)); }

QSize PlayScreenView::sizeHint() const { return {kScreenWidth * kStartScale, kScreenHeight * kStartScale}; }
QSize PlayScreenView::minimumSizeHint() const { return {kScreenWidth, kScreenHeight}; }

void PlayScreenView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int scale = Scale();
  const QSize size(kScreenWidth * scale, kScreenHeight * scale);
  // The space left over is halved: at 500 × 200 and scale 4 the image is 336 × 192 and starts at
  // (82, 4).
  const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);  // whole pixels, no blur
  painter.drawImage(target, image_);
}

}  // namespace tw::ui
