// The table of contents' list: a tree widget whose type-ahead finds the
// paragraph whose number the user types (window_core/toc_navigation.h).
//
// Keys typed within the platform's keyboard input interval of each other
// make one number; a pause starts a new one.  A number that no row has
// leaves the current row as it is.  Main thread only.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTreeWidget>

namespace tw::ui {

class TocList : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TocList(QWidget* parent = nullptr);

  void keyboardSearch(const QString& search) override;

 private:
  QString typed_;
  QElapsedTimer sinceLastKey_;
};

}  // namespace tw::ui
