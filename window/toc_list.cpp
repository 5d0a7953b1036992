#include "window/toc_list.h"

#include <QApplication>

#include "window/qt_text.h"
#include "window_core/toc_navigation.h"

namespace tw::ui {

TocList::TocList(QWidget* parent) : QTreeWidget(parent) {}

void TocList::keyboardSearch(const QString& search) {
  // Qt's own search takes a repeated key for "the next row starting with it",
  // so 11 would find 10: the numbers are searched here instead.
  if (search.isEmpty()) return;
  if (!sinceLastKey_.isValid() || sinceLastKey_.elapsed() > QApplication::keyboardInputInterval()) typed_.clear();
  sinceLastKey_.start();
  typed_ += search;
  std::optional<std::int64_t> row = TocRowForTyped(ToPath(typed_), topLevelItemCount());
  if (!row) return;
  QTreeWidgetItem* item = topLevelItem(static_cast<int>(*row));
  setCurrentItem(item, 0);
  scrollToItem(item);
}

}  // namespace tw::ui
