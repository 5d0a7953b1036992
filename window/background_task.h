// Work the window hands to another thread, so that a large book never holds
// its thread up: `work` runs on Qt's global thread pool, then `done` runs on
// the window's thread with the result, unless `receiver` has gone by then,
// in which case the result is dropped.  Deleting the receiver is therefore
// how a caller abandons the work; the work itself runs to its end (the
// application waits for the pool's threads before it exits).
//
// Call from the window's thread.  `work` must not touch widgets.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <memory>
#include <utility>

namespace tw::ui {

template <typename Work, typename Done>
void RunInBackground(QObject* receiver, Work work, Done done) {
  QPointer<QObject> guard(receiver);
  QThreadPool::globalInstance()->start([guard, work = std::move(work), done = std::move(done)]() {
    auto result = std::make_shared<decltype(work())>(work());
    // Posted to the application, which outlives every receiver: the guard is
    // then read on the window's thread, where receivers are deleted.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, result, done]() {
          if (guard) done(std::move(*result));
        },
        Qt::QueuedConnection);
  });
}

}  // namespace tw::ui
