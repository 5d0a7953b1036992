/*
 * Draws a frame over whichever watched control has the keyboard focus. The application's
 * focusChanged signal drives Follow, which finds the watched entry, lays the ring over its
 * `shownAt` widget and cuts out the middle, or hides the ring when nothing matches.
 */
#include "window/focus_ring.h"

#include <QApplication>
#include <QPainter>
#include <QRegion>

namespace tw::ui {

FocusRing::FocusRing(QWidget* window) : QWidget(window) {
  setObjectName(QStringLiteral("ID_FOCUS_RING"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // The ring must not take the focus it follows.
  setFocusPolicy(Qt::NoFocus);
  hide();
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Follow(now); });
}

void FocusRing::Watch(QWidget* control, QWidget* shownAt) {
  watched_.push_back({control, shownAt != nullptr ? shownAt : control});
  // A control that already has the focus sends no new signal, so the ring is placed at once.
  if (control->hasFocus()) Follow(control);
}

void FocusRing::Follow(QWidget* focused) {
  const Watched* found = nullptr;
  for (const Watched& w : watched_) {
    // Deleted widgets read as null here and are skipped. The loop runs on after a match, so the
    // last matching entry wins.
    if (focused != nullptr && w.control && w.shownAt && (w.control == focused || w.control->isAncestorOf(focused))) {
      found = &w;
    }
  }
  if (found == nullptr) return hide();
  const QRect at(found->shownAt->mapTo(parentWidget(), QPoint(0, 0)), found->shownAt->size());
  setGeometry(at);
  // Only the ring's pixels are the ring's: the control shows through and
  // repaints as if nothing lay over it.
  const QRect whole = rect();
  // With kWidth 2, a control of 100 by 20 loses an inner 96 by 16 from the mask. The geometry must
  // be set first, since rect() follows it.
  setMask(QRegion(whole).subtracted(QRegion(whole.adjusted(kWidth, kWidth, -kWidth, -kWidth))));
  raise();
  show();
  update();
}

void FocusRing::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Active, QPalette::Highlight));
}

}  // namespace tw::ui
