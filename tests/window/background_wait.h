// Lets the window's background work end and hands its results over, so a
// test sees the window as a user sees it once it has filled in.
#pragma once

#include <QApplication>
#include <QThreadPool>

namespace tw::ui {

inline void FinishBackgroundWork() {
  QThreadPool::globalInstance()->waitForDone();
  QApplication::processEvents();  // the results, posted back to the window's thread
}

}  // namespace tw::ui
