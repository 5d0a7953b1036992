// An editable grid on its own: a window holding a two-column table of 56-pixel
// columns, the size of the main window's, attached with a handler that
// records every event and refuses the queries a test names.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QClipboard>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "editors/editable_grid.h"
#include "window/fonts.h"

namespace tw::ui {

struct RecordedEvent {
  GridEvent event;
  int row;
  int column;
  bool operator==(const RecordedEvent&) const = default;
};

inline void PrintTo(const RecordedEvent& e, std::ostream* out) {
  const char* name = "?";
  switch (e.event) {
    case GridEvent::ColumnClicked: name = "ColumnClicked"; break;
    case GridEvent::CellClicked: name = "CellClicked"; break;
    case GridEvent::QueryMove: name = "QueryMove"; break;
    case GridEvent::CellChanged: name = "CellChanged"; break;
    case GridEvent::QueryRowChange: name = "QueryRowChange"; break;
    case GridEvent::RowInserted: name = "RowInserted"; break;
  }
  *out << name << "(" << e.row << ", " << e.column << ")";
}

using Events = std::vector<RecordedEvent>;
inline constexpr GridEvent kMove = GridEvent::QueryMove;
inline constexpr GridEvent kChanged = GridEvent::CellChanged;
inline constexpr GridEvent kRowChange = GridEvent::QueryRowChange;
inline constexpr GridEvent kInserted = GridEvent::RowInserted;
inline constexpr GridEvent kClicked = GridEvent::CellClicked;

class GridTest : public ::testing::Test {
 public:
  EditableGrid grid;  // before the window: it must outlive the table
  Events events;
  std::set<GridEvent> refused;
  std::unique_ptr<QWidget> owner;
  QTableWidget* list = nullptr;
  QLineEdit* other = nullptr;  // somewhere else to click
  std::unique_ptr<QWidget> another;  // another window

  void SetUp() override {
    owner = std::make_unique<QWidget>();
    owner->setFont(DialogFont());
    owner->resize(400, 300);
    list = new QTableWidget(0, 2, owner.get());
    list->setObjectName(QStringLiteral("ID_TEST_GRID"));
    list->setGeometry(232, 112, 136, 64);
    list->horizontalHeader()->setVisible(false);
    list->verticalHeader()->setVisible(false);
    list->setColumnWidth(0, 56);
    list->setColumnWidth(1, 56);
    list->verticalHeader()->setDefaultSectionSize(owner->fontMetrics().height() + 2);
    other = new QLineEdit(owner.get());
    other->setGeometry(10, 10, 100, 20);
    AttachGrid(grid, owner.get(), QStringLiteral("ID_TEST_GRID"),
               [this](QWidget* from, const QString& id, GridEvent event, int row, int column) {
                 EXPECT_EQ(from, owner.get());
                 EXPECT_EQ(id, "ID_TEST_GRID");
                 events.push_back({event, row, column});
                 return refused.count(event) ? 0 : 1;
               });
    owner->show();
    owner->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(owner.get()));
  }

  void TearDown() override {
    another.reset();
    CloseCellEditor(grid);  // nothing to record while the window goes
    owner.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Rows of (first column, second column).
  void Fill(const std::vector<std::pair<QString, QString>>& rows) {
    list->setRowCount(0);
    for (const auto& [a, b] : rows) {
      int r = list->rowCount();
      list->insertRow(r);
      list->setItem(r, 0, new QTableWidgetItem(a));
      list->setItem(r, 1, new QTableWidgetItem(b));
    }
  }
  void FillNumbered(int rows) {
    std::vector<std::pair<QString, QString>> texts;
    for (int r = 1; r <= rows; ++r) texts.push_back({QStringLiteral("a%1").arg(r), QStringLiteral("b%1").arg(r)});
    Fill(texts);
  }

  QString Cell(int row, int column) const { return ReadCell(owner.get(), grid.listId, row, column); }

  QRect CellRect(int row, int column) const { return list->visualRect(list->model()->index(row - 1, column - 1)); }

  void ClickAt(QPoint point) { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point); }
  void ClickCell(int row, int column) { ClickAt(CellRect(row, column).center()); }

  // Opens the editor on a cell the way the user does, then forgets the events.
  void OpenOn(int row, int column) {
    ClickCell(row, column);
    ASSERT_TRUE(grid.editing);
    ASSERT_EQ(grid.row, row);
    ASSERT_EQ(grid.column, column);
    events.clear();
  }

  // A key as the user presses it: to whatever has the focus.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, modifiers);
  }
  void Type(const QString& text) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClicks(target, text);
  }

  // Text as an input method or a dead key hands it over, in one piece.
  void Compose(const QString& text) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(target, &event);
  }
  // A key that types `text` (which may be one character beyond 16 bits).
  void TypeKey(const QString& text) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
  }
  void Paste(const QString& text) {
    QApplication::clipboard()->setText(text);
    Press(Qt::Key_V, Qt::ControlModifier);
  }

  // The cell editors on screen (removed ones linger until the event loop runs).
  int VisibleEditors() const {
    int count = 0;
    for (QLineEdit* e : list->viewport()->findChildren<QLineEdit*>(QString::fromLatin1(kCellEditId))) {
      if (e->isVisible()) ++count;
    }
    return count;
  }

  // Checks that the editor is open on (row, column), alone, with the focus.
  void ExpectEditorOn(int row, int column) {
    EXPECT_TRUE(grid.editing);
    EXPECT_EQ(grid.row, row);
    EXPECT_EQ(grid.column, column);
    ASSERT_NE(grid.edit, nullptr);
    EXPECT_EQ(VisibleEditors(), 1);
    EXPECT_EQ(QApplication::focusWidget(), grid.edit);
    EXPECT_EQ(grid.edit->geometry(), CellRect(row, column));
    EXPECT_EQ(grid.edit->text(), Cell(row, column));
    EXPECT_TRUE(list->selectionModel()->isRowSelected(row - 1, QModelIndex()));
  }
  void ExpectNoEditor() {
    EXPECT_FALSE(grid.editing);
    EXPECT_EQ(grid.edit, nullptr);
    EXPECT_EQ(VisibleEditors(), 0);
  }
};

// What the program says in its tooltip, or "" when none shows.
inline QString ShownTooltip() { return QToolTip::isVisible() ? QToolTip::text() : QString(); }

// Hides the tooltip at once (QToolTip::hideText lets it fade for a while).
inline void HideTooltip() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QLatin1String("qtooltip_label")) w->hide();
  }
}

// Shows another window and gives it the focus.
inline void SwitchToAnotherWindow(GridTest& test) {
  test.another = std::make_unique<QWidget>();
  test.another->show();
  test.another->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(test.another.get()));
}

// Runs `act` on the modal dialog as soon as it is shown, from its own event
// loop; a dialog that `act` leaves open is cancelled, so no test waits.
inline void WhenModalOpens(std::function<void(QDialog*)> act) {
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      ADD_FAILURE() << "no modal dialog open";
      return;
    }
    act(dialog);
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the dialog stayed open";
      dialog->reject();
    }
  });
}

}  // namespace tw::ui
