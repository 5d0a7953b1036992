/*
 * Drives an editable table with keys, clicks, the wheel and window changes, then compares its
 * cells, its open editor and the events it reported. The larger part works on a bare table from
 * the grid fixture, which records events in order and can refuse chosen kinds. Since text is
 * stored before a move is asked for, the order of events is part of what is checked. The last part
 * edits replacement pairs in the main window and follows them through a conversion and into the
 * saved file. Rows and columns count from 1 here, and row 0 stands for no row.
 */
#include <QScrollBar>
#include <QWheelEvent>

#include "editors/book_characters.h"
#include "settings/replacement_table.h"
#include "tests/window/grid_fixture.h"
#include "tests/window/window_fixture.h"
#include "window/qt_text.h"

namespace tw::ui {
namespace {

// ------------------------------------------------------------ moving

struct MoveCase {
  // Becomes the last part of the test's name, so it has to be unique within the table and made of
  // letters and digits.
  const char* name;
  int rows;
  int fromRow, fromColumn;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  // Where the editor must be afterwards; equal to the starting cell when the key has nowhere to
  // go.
  int toRow, toColumn;
};

// Combines the table fixture with the parameter, so one test body serves the whole list of keys.
class GridMoveTest : public GridTest, public ::testing::WithParamInterface<MoveCase> {};

// Every move stores the typed text first, then reopens the editor on the
// target, which may be the same cell: nothing wraps to another row.
TEST_P(GridMoveTest, StoresTheTextAndReopensOnTheTarget) {
  const MoveCase& c = GetParam();
  FillNumbered(c.rows);
  OpenOn(c.fromRow, c.fromColumn);
  // The page moves below are worked out for three whole rows. Another row height stops the test
  // here instead of failing later with a puzzling target.
  ASSERT_EQ(list->viewport()->height() / list->rowHeight(0), 3);  // the rows of a page
  QString before = Cell(c.fromRow, c.fromColumn);
  Type(QStringLiteral("!"));
  Press(c.key, c.modifiers);
  EXPECT_EQ(Cell(c.fromRow, c.fromColumn), before + "!");
  ExpectEditorOn(c.toRow, c.toColumn);
  // The change names the cell that was left and the move names the target. A move is reported even
  // if the target is the same cell.
  EXPECT_EQ(events, (Events{{kChanged, c.fromRow, c.fromColumn}, {kMove, c.toRow, c.toColumn}}));
  EXPECT_EQ(list->rowCount(), c.rows);
}

// Page moves add or subtract three rows and stop at the ends: from row 8 of 10, 8 + 3 = 11 becomes
// 10, and from row 3, 3 - 3 = 0 becomes 1. Ctrl+Home and Ctrl+End change the column and keep the
// row. Qt reports Shift+Tab as a key of its own, Key_Backtab.
INSTANTIATE_TEST_SUITE_P(
    Keys, GridMoveTest,
    ::testing::Values(MoveCase{"TabAtTheLastColumn", 3, 2, 2, Qt::Key_Tab, {}, 2, 2},
                      MoveCase{"EnterAtTheLastRow", 3, 3, 1, Qt::Key_Return, {}, 3, 1},
                      MoveCase{"Tab", 3, 2, 1, Qt::Key_Tab, {}, 2, 2},
                      MoveCase{"ShiftTabAtTheFirstColumn", 3, 2, 1, Qt::Key_Backtab, Qt::ShiftModifier, 2, 1},
                      MoveCase{"ShiftTab", 3, 2, 2, Qt::Key_Backtab, Qt::ShiftModifier, 2, 1},
                      MoveCase{"Enter", 3, 1, 2, Qt::Key_Return, {}, 2, 2},
                      MoveCase{"KeypadEnter", 3, 1, 2, Qt::Key_Enter, Qt::KeypadModifier, 2, 2},
                      MoveCase{"UpAtTheTop", 3, 1, 1, Qt::Key_Up, {}, 1, 1},
                      MoveCase{"CtrlUp", 3, 3, 1, Qt::Key_Up, Qt::ControlModifier, 2, 1},
                      MoveCase{"Down", 3, 1, 2, Qt::Key_Down, {}, 2, 2},
                      MoveCase{"CtrlRight", 3, 1, 1, Qt::Key_Right, Qt::ControlModifier, 1, 2},
                      MoveCase{"CtrlLeft", 3, 1, 2, Qt::Key_Left, Qt::ControlModifier, 1, 1},
                      MoveCase{"CtrlHome", 3, 2, 2, Qt::Key_Home, Qt::ControlModifier, 2, 1},
                      MoveCase{"CtrlEnd", 3, 2, 1, Qt::Key_End, Qt::ControlModifier, 2, 2},
                      // Three rows fit the 64-pixel grid.
                      MoveCase{"PageDown", 10, 2, 1, Qt::Key_PageDown, {}, 5, 1},
                      MoveCase{"PageDownNearTheEnd", 10, 8, 2, Qt::Key_PageDown, {}, 10, 2},
                      MoveCase{"PageUp", 10, 9, 1, Qt::Key_PageUp, {}, 6, 1},
                      MoveCase{"PageUpNearTheTop", 10, 3, 2, Qt::Key_PageUp, {}, 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Home and Right put the caret behind a, so the text becomes a!bc; End, Left and Delete then
// remove the c. No event comes, because typing is not reported until the cell is left.
TEST_F(GridTest, ArrowsAndHomeWithoutCtrlStayInTheText) {
  Fill({{"abc", "x"}});
  OpenOn(1, 1);
  Press(Qt::Key_Home);
  Press(Qt::Key_Right);
  Type("!");
  Press(Qt::Key_End);
  Press(Qt::Key_Left);
  Press(Qt::Key_Delete);
  EXPECT_EQ(grid.edit->text(), "a!b");
  EXPECT_TRUE(grid.editing);
  EXPECT_EQ(QApplication::focusWidget(), grid.edit);
  EXPECT_TRUE(events.empty());
}

// Escape closes the editor but keeps the cell current, so the table's own keys start from there.
// The rows run 1, 2, 2 + 3 = 5, 4 and 4 - 3 = 1, and column 2 is kept throughout.
TEST_F(GridTest, TheTableKeysMoveWithoutAnEditor) {
  FillNumbered(10);
  ClickCell(1, 2);
  Press(Qt::Key_Escape);
  ASSERT_EQ(QApplication::focusWidget(), list);
  events.clear();
  Press(Qt::Key_Home);  // consumed, no effect
  Press(Qt::Key_End);
  ExpectNoEditor();
  EXPECT_EQ(grid.row, 1);
  Press(Qt::Key_Down);
  ExpectEditorOn(2, 2);
  Press(Qt::Key_Escape);
  Press(Qt::Key_PageDown);
  ExpectEditorOn(5, 2);
  Press(Qt::Key_Escape);
  Press(Qt::Key_Up);
  ExpectEditorOn(4, 2);
  Press(Qt::Key_Escape);
  Press(Qt::Key_PageUp);
  ExpectEditorOn(1, 2);
  EXPECT_EQ(events, (Events{{kMove, 2, 2}, {kMove, 5, 2}, {kMove, 4, 2}, {kMove, 1, 2}}));
}

// ------------------------------------------------------------ clicks

TEST_F(GridTest, AClickOpensTheEditorOnTheCell) {
  FillNumbered(3);
  ClickCell(2, 2);
  ExpectEditorOn(2, 2);
  // The click is reported first and the move is asked for after it, so a handler sees the click
  // even when it then refuses the move.
  EXPECT_EQ(events, (Events{{kClicked, 2, 2}, {kMove, 2, 2}}));
}

TEST_F(GridTest, AClickBelowTheRowsOpensNothingAndDownGoesToRowOne) {
  FillNumbered(2);
  ClickCell(2, 1);
  events.clear();
  // Takes the column from a real cell and goes 10 pixels below the last row. Two rows leave that
  // space free in a table that shows three.
  ClickAt({CellRect(1, 2).center().x(), CellRect(2, 2).bottom() + 10});
  EXPECT_EQ(events, (Events{{kClicked, 0, 2}, {kMove, 0, 2}}));
  EXPECT_EQ(grid.row, 0);
  ExpectNoEditor();
  // Down counts on from row 0, so it reaches row 1, in the column that was clicked.
  Press(Qt::Key_Down);
  ExpectEditorOn(1, 2);
}

TEST_F(GridTest, ARefusedMoveKeepsTheCurrentCell) {
  FillNumbered(3);
  OpenOn(1, 1);
  // Refused events are still recorded, so the list below shows what was asked for, not what took
  // place. The editor closes before the question is put, and after a refusal it stays closed while
  // row 1 remains current.
  refused = {kMove};
  Press(Qt::Key_Down);
  ExpectNoEditor();
  EXPECT_EQ(grid.row, 1);
  ClickCell(3, 2);
  ExpectNoEditor();
  EXPECT_EQ(grid.row, 1);
  EXPECT_EQ(events, (Events{{kMove, 2, 1}, {kClicked, 3, 2}, {kMove, 3, 2}}));
}

TEST_F(GridTest, AHeaderClickClosesTheEditorAndNamesTheColumn) {
  FillNumbered(2);
  list->horizontalHeader()->setVisible(true);
  OpenOn(1, 1);
  Type("!");
  QHeaderView* header = list->horizontalHeader();
  // The header counts its sections from 0, so section 1 is the column reported as 2. The event
  // carries row 0 because a header belongs to no row.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
  EXPECT_EQ(Cell(1, 1), "a1!");
  ExpectNoEditor();
  EXPECT_EQ(events, (Events{{kChanged, 1, 1}, {GridEvent::ColumnClicked, 0, 2}}));
}

// ------------------------------------------------------------ leaving

struct LeaveCase {
  const char* name;
  // Receives the fixture as an argument, since these functions are written in a table outside any
  // test object.
  std::function<void(GridTest&)> leave;
};

class GridLeaveTest : public GridTest, public ::testing::WithParamInterface<LeaveCase> {};

// However the cell is left, the typed text is stored and announced once.
TEST_P(GridLeaveTest, KeepsTheTypedTextAndSaysSoOnce) {
  // Ten rows are more than the three that fit, which gives the scroll bar and the wheel something
  // to scroll.
  FillNumbered(10);
  OpenOn(2, 1);
  Type(QStringLiteral("!"));
  GetParam().leave(*this);
  // Lets events that the leaving has queued run before the checks.
  QApplication::processEvents();
  EXPECT_EQ(Cell(2, 1), "a2!");
  // Counts this one event instead of comparing the full list, because a click on another cell adds
  // events that a scroll does not.
  EXPECT_EQ(std::count(events.begin(), events.end(), RecordedEvent{kChanged, 2, 1}), 1);
  // An open editor is allowed as long as it is on another cell, as after the click on row 3.
  EXPECT_FALSE(grid.editing && grid.row == 2 && grid.column == 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, GridLeaveTest,
    ::testing::Values(
        LeaveCase{"ClickElsewhere", [](GridTest& t) { QTest::mouseClick(t.other, Qt::LeftButton); }},
        LeaveCase{"ClickAnotherCell", [](GridTest& t) { t.ClickCell(3, 2); }},
        LeaveCase{"ScrollBar",
                  [](GridTest& t) { t.list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); }},
        LeaveCase{"Wheel",
                  [](GridTest& t) {
                    QWidget* viewport = t.list->viewport();
                    QPointF at(5, 5);
                    // An angle of -120 is one notch towards the user, which scrolls down. The
                    // position is given both within the viewport and on the screen, as the event
                    // requires.
                    QWheelEvent wheel(at, viewport->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {},
                                      Qt::NoScrollPhase, false);
                    QApplication::sendEvent(viewport, &wheel);
                  }},
        LeaveCase{"AnotherWindow", [](GridTest& t) { SwitchToAnotherWindow(t); }},
        LeaveCase{"ClosingTheWindow", [](GridTest& t) { t.owner->close(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, ComingBackToTheWindowGivesTheKeysToTheTable) {
  FillNumbered(3);
  OpenOn(1, 1);
  SwitchToAnotherWindow(*this);
  ExpectNoEditor();
  owner->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(owner.get()));
  // The editor was closed on leaving, so the table itself must get the focus back; otherwise Down
  // would go nowhere. Row 1 is still current, which makes row 2 the target.
  EXPECT_EQ(QApplication::focusWidget(), list);
  Press(Qt::Key_Down);
  ExpectEditorOn(2, 1);
}

TEST_F(GridTest, OnlyATouchedTextIsWritten) {
  FillNumbered(3);
  OpenOn(1, 1);
  Press(Qt::Key_Down);  // untouched
  Type("x");
  Press(Qt::Key_Backspace);  // touched, then restored
  Press(Qt::Key_Down);
  // What counts is whether the text was touched, not whether it differs. Row 1 is left without a
  // change event, while row 2 reports one although its x was erased again.
  EXPECT_EQ(events, (Events{{kMove, 2, 1}, {kChanged, 2, 1}, {kMove, 3, 1}}));
  EXPECT_EQ(Cell(2, 1), "a2");
}

TEST_F(GridTest, EscapeDropsTheTypedText) {
  FillNumbered(2);
  OpenOn(2, 2);
  Type("typed");
  Press(Qt::Key_Escape);
  // Nothing is stored, and no event is sent either, not even a move.
  EXPECT_EQ(Cell(2, 2), "b2");
  EXPECT_TRUE(events.empty());
  ExpectNoEditor();
  EXPECT_EQ(QApplication::focusWidget(), list);
}

// ------------------------------------------------------------ rows

TEST_F(GridTest, InsertOnAnEmptyListMakesRowOne) {
  list->setFocus();
  Press(Qt::Key_Insert);
  ASSERT_EQ(list->rowCount(), 1);
  ExpectEditorOn(1, 1);
  // The row change is asked for row 1 although the list has no rows yet. After the insertion the
  // move to the new cell is reported twice, and the list of events pins that down.
  EXPECT_EQ(events, (Events{{kRowChange, 1, 0}, {kInserted, 1, 0}, {kMove, 1, 1}, {kMove, 1, 1}}));
  Type("new");
  Press(Qt::Key_Tab);
  EXPECT_EQ(Cell(1, 1), "new");
}

TEST_F(GridTest, InsertWhileEditingRowThreePutsAnEmptyRowAboveIt) {
  FillNumbered(4);
  OpenOn(3, 2);
  Type("!");
  Press(Qt::Key_Insert);
  ASSERT_EQ(list->rowCount(), 5);
  EXPECT_EQ(Cell(3, 1), "");
  EXPECT_EQ(Cell(3, 2), "");
  EXPECT_EQ(Cell(4, 1), "a3");
  EXPECT_EQ(Cell(4, 2), "b3!");
  ExpectEditorOn(3, 1);
  // The typed text is stored while its row is still row 3, so b3! travels down to row 4 with it.
  // The editor then opens in the first column, although column 2 was being edited.
  EXPECT_EQ(events,
            (Events{{kChanged, 3, 2}, {kRowChange, 3, 0}, {kInserted, 3, 0}, {kMove, 3, 1}, {kMove, 3, 1}}));
}

TEST_F(GridTest, InsertBeforeAnyCellWasCurrentInsertsNothing) {
  FillNumbered(2);
  list->setFocus();
  Press(Qt::Key_Insert);
  EXPECT_EQ(list->rowCount(), 2);
  ExpectNoEditor();
  // With rows present but none current, the question is asked for row 0 and allowed, yet there is
  // no place to insert at. An empty list differs: there the same key makes row 1.
  EXPECT_EQ(events, (Events{{kRowChange, 0, 0}, {kMove, 0, 1}, {kMove, 0, 1}}));
}

TEST_F(GridTest, ARefusedRowChangeLeavesTheRows) {
  FillNumbered(2);
  OpenOn(2, 1);
  // Moves stay allowed, so the click further down can open the editor again.
  refused = {kRowChange};
  Type("!");
  Press(Qt::Key_Insert);
  EXPECT_EQ(list->rowCount(), 2);
  EXPECT_EQ(Cell(2, 1), "a2!");  // stored before asking
  ClickCell(2, 1);
  Type("?");
  Press(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(list->rowCount(), 2);
  EXPECT_EQ(Cell(2, 1), "a2!");  // dropped before asking
  ExpectNoEditor();
}

// One use of Ctrl+Delete: the rows and the cell to start from, and the rows, the editor and the
// events to end with.
struct DeleteCase {
  const char* name;
  int rows;
  int row, column;  // the editor's cell; row 0: none was ever current
  int rowsAfter;
  int editorRow;  // 0: no editor afterwards
  Events events;
};

class GridDeleteTest : public GridTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(GridDeleteTest, CtrlDeleteRemovesTheRowAndDropsItsText) {
  const DeleteCase& c = GetParam();
  FillNumbered(c.rows);
  if (c.row > 0) {
    OpenOn(c.row, c.column);
    Type("dropped");
  } else {
    // With no editor open, the key has to reach the table itself.
    list->setFocus();
  }
  Press(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(list->rowCount(), c.rowsAfter);
  EXPECT_EQ(events, c.events);
  if (c.editorRow == 0) {
    ExpectNoEditor();
  } else {
    ExpectEditorOn(c.editorRow, c.column);
  }
  // Looks through all remaining rows, as the dropped text could also have ended up in the row that
  // moved into the deleted one's place.
  for (int r = 1; r <= list->rowCount(); ++r) EXPECT_FALSE(Cell(r, c.column).contains("dropped"));
}

// The editor stays on the same row number, where the next row has moved up, or goes to the new
// last row: deleting row 2 of 3 leaves it on 2, and deleting row 3 of 3 also ends on 2. The typed
// text is thrown away, so no change event appears.
INSTANTIATE_TEST_SUITE_P(
    Rows, GridDeleteTest,
    ::testing::Values(DeleteCase{"TheOnlyRow", 1, 1, 2, 0, 0, {{kRowChange, 1, 0}}},
                      DeleteCase{"TheLastRow", 3, 3, 2, 2, 2, {{kRowChange, 3, 0}, {kMove, 2, 2}}},
                      DeleteCase{"AMiddleRow", 3, 2, 1, 2, 2, {{kRowChange, 2, 0}, {kMove, 2, 1}}},
                      DeleteCase{"BeforeAnyCellWasCurrent", 2, 0, 0, 2, 0, {{kRowChange, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, DeleteAfterAMiddleRowKeepsTheOthersInOrder) {
  FillNumbered(3);
  OpenOn(2, 1);
  Press(Qt::Key_Delete, Qt::ControlModifier);
  // The row below moves up whole: a3 now stands where a2 was.
  EXPECT_EQ(Cell(1, 1), "a1");
  EXPECT_EQ(Cell(2, 1), "a3");
}

// ------------------------------------------------------------ texts

TEST_F(GridTest, ALongCellShowsWholeAndLineBreaksSurvive) {
  // Makes 303 characters with a marker at the end, so a text cut short anywhere would show.
  QString longText = QString(300, QLatin1Char('x')) + "end";
  Fill({{longText, QStringLiteral("one\r\ntwo")}});
  OpenOn(1, 1);
  EXPECT_EQ(grid.edit->text(), longText);
  Press(Qt::Key_Tab);
  // The editor holds one line, but the line break must stay in its text as two characters;
  // otherwise storing the cell would join the lines.
  EXPECT_EQ(grid.edit->text(), "one\r\ntwo");
  Press(Qt::Key_End, Qt::NoModifier);
  Type("!");
  // Tab in the last column has nowhere to go, yet it still stores the text.
  Press(Qt::Key_Tab);
  EXPECT_EQ(Cell(1, 2), "one\r\ntwo!");
  EXPECT_EQ(Cell(1, 1), longText);
}

// Without columns there is no cell to edit, so the keys must neither change the rows nor even ask
// the handler.
TEST_F(GridTest, AListWithoutColumnsIgnoresEveryKey) {
  list->setColumnCount(0);
  list->setRowCount(2);
  list->setFocus();
  for (Qt::Key key : {Qt::Key_Insert, Qt::Key_Down, Qt::Key_PageDown}) Press(key);
  Press(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(list->rowCount(), 2);
  EXPECT_TRUE(events.empty());
}

TEST(GridAttach, MissingPartsLeaveAPlainTable) {
  EditableGrid grid;  // outlives the table
  QWidget owner;
  auto* table = new QTableWidget(1, 2, &owner);
  table->setObjectName("T");
  auto handler = [](QWidget*, const QString&, GridEvent, int, int) { return 1; };
  // Each of these four calls lacks one thing: the owner, the table's name, the handler, or a table
  // with that name. None may mark the record as attached, which the zero signature shows.
  AttachGrid(grid, nullptr, "T", handler);
  AttachGrid(grid, &owner, "", handler);
  AttachGrid(grid, &owner, "T", nullptr);
  AttachGrid(grid, &owner, "U", handler);
  EXPECT_EQ(grid.signature, 0u);
  EXPECT_EQ(GridOf(table), nullptr);
  AttachGrid(grid, &owner, "T", handler);
  EXPECT_EQ(GridOf(table), &grid);
  // GridOf accepts a record by its signature, so clearing that is enough to make the table count
  // as plain again.
  grid.signature = 0;  // a record that is not one is never trusted
  EXPECT_EQ(GridOf(table), nullptr);
}

// ------------------------------------------------------------ in the window

// ------------------------------------------------- characters the book lacks

enum class Entry { Typed, TypedKey, Pasted, Composed };

struct CharacterCase {
  const char* name;
  // The way the text arrives, since keys, pasting and an input method reach the editor by
  // different events.
  Entry entry;
  QString text;
  QString cell;     // the cell afterwards
  QString tooltip;  // what the cell says; "" for nothing
};

// Found by GoogleTest when it prints a parameter; a failure then shows the case's name instead of
// the raw bytes of the struct.
void PrintTo(const CharacterCase& c, std::ostream* out) { *out << c.name; }

class GridCharacterTest : public GridTest, public ::testing::WithParamInterface<CharacterCase> {};

// A character without a Windows-1252 form would become "?" in the pair, and
// a pair "?" replaces every question mark of the book: the cell does not
// take it, however it comes, and says why.
TEST_P(GridCharacterTest, TakesOnlyWhatTheBookCanHold) {
  const CharacterCase& c = GetParam();
  FillNumbered(2);
  OpenOn(1, 1);
  // A tooltip still showing from before would otherwise be taken for this entry's answer.
  HideTooltip();
  switch (c.entry) {
    case Entry::Typed:
      // Sends one key event per UTF-16 unit. The emoji takes two units and so uses TypedKey, which
      // puts the whole text into a single event; split up, each half would arrive as a character
      // of its own.
      for (QChar ch : c.text) TypeKey(QString(ch));
      break;
    case Entry::TypedKey: TypeKey(c.text); break;
    case Entry::Pasted: Paste(c.text); break;
    case Entry::Composed: Compose(c.text); break;
  }
  EXPECT_EQ(ShownTooltip(), c.tooltip);
  Press(Qt::Key_Return);
  EXPECT_EQ(Cell(1, 1), c.cell);
  // Going to the program's text and back must give the same string. A character without a form
  // there would come back changed.
  EXPECT_EQ(FromProgramText(ToProgramText(Cell(1, 1))), Cell(1, 1));  // nothing becomes "?"
  Events changed;
  // A refused entry does not count as touching the text, so the cell is left with a move and no
  // change event.
  if (c.cell != "a1") changed.push_back({kChanged, 1, 1});
  changed.push_back({kMove, 2, 1});
  EXPECT_EQ(events, changed);
}

// The cell adds this line itself; OutsideBookMessage ends before it, as the tests of that function
// below show.
const QString kKept = QStringLiteral("\nThe text was left as it was.");

// A visible character is quoted, and an invisible one such as the thin space is given by its code.
// The mixed paste is refused whole, without keeping x, y or z, and names the arrow once although
// it occurs twice. A question mark that was really typed is accepted.
INSTANTIATE_TEST_SUITE_P(
    Characters, GridCharacterTest,
    ::testing::Values(
        CharacterCase{"TypedArrow", Entry::TypedKey, QStringLiteral("\u2192"), "a1",
                      QStringLiteral("\u201C\u2192\u201D cannot be used: the book file has no such character.") + kKept},
        CharacterCase{"TypedEmoji", Entry::TypedKey, QStringLiteral("\U0001F600"), "a1",
                      QStringLiteral("\u201C\U0001F600\u201D cannot be used: the book file has no such character.") +
                          kKept},
        CharacterCase{"ComposedThinSpace", Entry::Composed, QStringLiteral("\u2009"), "a1",
                      QStringLiteral("U+2009 cannot be used: the book file has no such character.") + kKept},
        CharacterCase{"PastedMix", Entry::Pasted, QStringLiteral("x\u2192y\u2009z\u2192"), "a1",
                      QStringLiteral("\u201C\u2192\u201D and U+2009 cannot be used: the book file has no such "
                                     "characters.") + kKept},
        CharacterCase{"TypedWindows1252", Entry::Typed, QStringLiteral("\u00E9\u20AC\u2019?"),
                      QStringLiteral("a1\u00E9\u20AC\u2019?"), ""},
        CharacterCase{"PastedWindows1252", Entry::Pasted, QStringLiteral("\u00AB x \u00BB"),
                      QStringLiteral("a1\u00AB x \u00BB"), ""},
        CharacterCase{"ComposedAccent", Entry::Composed, QStringLiteral("\u00EA"), QStringLiteral("a1\u00EA"), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Up to five characters are named in the order they come; of the seven in the last text, five are
// named and the rest become 2 more.
TEST(OutsideBookMessage, NamesAFewCharactersAndCountsTheRest) {
  EXPECT_EQ(OutsideBookMessage(U"\u2192\u2190\u2191"),
            QStringLiteral("\u201C\u2192\u201D, \u201C\u2190\u201D and \u201C\u2191\u201D cannot be used: the book "
                           "file has no such characters."));
  EXPECT_EQ(OutsideBookMessage(U"\u0301\u200D"),  // a lone accent, a joiner: invisible in quotes
            QStringLiteral("U+0301 and U+200D cannot be used: the book file has no such characters."));
  EXPECT_TRUE(OutsideBookMessage(U"\u2460\u2461\u2462\u2463\u2464\u2465\u2466")
                  .startsWith(QStringLiteral("\u201C\u2460\u201D, \u201C\u2461\u201D, \u201C\u2462\u201D, "
                                             "\u201C\u2463\u201D, \u201C\u2464\u201D and 2 more cannot be used")));
}

// Finds the table by its object name anywhere below the window; the result is null if there is
// none.
QTableWidget* ReplaceGrid(MainWindow& window) {
  return window.findChild<QTableWidget*>(QStringLiteral("ID_REPLACE_GRID"));
}

// Gives null for a table without a grid, so a test can assert on it before sending keys.
QLineEdit* CellEditorOf(QTableWidget* table) {
  EditableGrid* grid = GridOf(table);
  return grid != nullptr ? grid->edit : nullptr;
}

// Turns the cell, counted from 1, into a model index counted from 0 and clicks its middle in
// viewport coordinates, so the cell has to be scrolled into view.
void ClickGridCell(QTableWidget* table, int row, int column) {
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                    table->visualRect(table->model()->index(row - 1, column - 1)).center());
}

TEST_F(WindowTest, TheReplacementGridEditsThePairsTheFileAndTheConversionUse) {
  // The book contains one ~, so the edited pair has something to replace during the conversion.
  OpenWithBook("Intro.\n1\nThe ~ sign. Turn to 2.\n2\nThe end.\n");
  QTableWidget* table = ReplaceGrid(*window);
  ASSERT_NE(GridOf(table), nullptr);
  EXPECT_EQ(table->columnCount(), 2);
  EXPECT_EQ(table->columnWidth(0), 56);
  EXPECT_FALSE(table->horizontalHeader()->isVisible());

  // The first pair becomes (~, +); a new pair goes in above it; the last pair goes.
  ClickGridCell(table, 1, 1);
  ASSERT_NE(CellEditorOf(table), nullptr);
  auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Asks for the focus at each key, because moving between cells and inserting rows can change
    // which widget should receive the next one.
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  };
  auto type = [&](const char* text) { QTest::keyClicks(QApplication::focusWidget(), text); };
  // One Backspace empties the cell, as the first pair has a single character on each side.
  press(Qt::Key_Backspace);
  type("~");
  press(Qt::Key_Tab);
  press(Qt::Key_Backspace);
  type("+");
  // Stores the + first and then opens a new row 1 above, which pushes the edited pair down to row
  // 2.
  press(Qt::Key_Insert);
  type("new");
  press(Qt::Key_Tab);
  type("NEW");
  press(Qt::Key_Return);     // row 2, the edited pair
  press(Qt::Key_PageDown);   // row 5
  press(Qt::Key_PageDown);   // row 7, the last
  press(Qt::Key_Delete, Qt::ControlModifier);
  // One row was added and one removed, so the count is back at the six rows of the default table.
  ASSERT_EQ(table->rowCount(), 6);

  // Ctrl+A in the cell editor selects nothing, as everywhere but the code box.
  ClickGridCell(table, 1, 1);
  QTest::keyClick(CellEditorOf(table), Qt::Key_A, Qt::ControlModifier);
  EXPECT_FALSE(CellEditorOf(table)->hasSelectedText());
  QTest::keyClick(CellEditorOf(table), Qt::Key_Escape);

  ASSERT_TRUE(Convert());
  EXPECT_NE(window->PreviewText().find("+ sign"), std::string::npos);
  EXPECT_EQ(window->PreviewText().find("~"), std::string::npos);

  // Repeats the edits on the default pairs. The first pair is changed before the new one goes in
  // front of it, since its index would be 1 afterwards.
  ReplacementTable expected = DefaultReplacementTable();
  expected.pop_back();
  expected[0] = {"~", "+"};
  expected.insert(expected.begin(), {"new", "NEW"});
  EXPECT_EQ(window->CurrentTable(), expected);
  // Compares the cells with the table as well, so the grid and the pairs the program uses cannot
  // drift apart unnoticed.
  for (int r = 1; r <= 6; ++r) {
    EXPECT_EQ(ToProgramText(ReadCell(window.get(), "ID_REPLACE_GRID", r, 1)), expected[r - 1].search) << r;
  }
  Close();
  // Read after closing, because that is when the table is written.
  EXPECT_EQ(LoadReplacementTable(Settings() + "talewright.rpl"), expected);
}

TEST_F(WindowTest, TextStillBeingTypedIsSavedAtClose) {
  Open();
  QTableWidget* table = ReplaceGrid(*window);
  ClickGridCell(table, 2, 2);
  // No Tab or Enter follows, so closing the window itself has to store the text.
  QTest::keyClicks(CellEditorOf(table), "!");
  Close();
  // Index 1 is the second pair, the grid's row 2; its replacement o has become o!.
  EXPECT_EQ(LoadReplacementTable(Settings() + "talewright.rpl")[1].replacement, "o!");
}

// The user's case: an arrow typed for a pair "→" to "->" stays out of the
// pair instead of becoming "?", which would replace every question mark.
TEST_F(WindowTest, AnArrowTypedInTheReplacementGridNeverReachesTheFile) {
  OpenWithBook("Intro.\n1\nWhy? Turn to 2.\n2\nThe end.\n");
  QTableWidget* table = ReplaceGrid(*window);
  ClickGridCell(table, 1, 1);
  // Opens an empty pair above the first one, with the editor in its search cell.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
  // No key stands for an arrow, so the event is built by hand and carries the character as its
  // text.
  QKeyEvent arrow(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u2192"));
  QApplication::sendEvent(CellEditorOf(table), &arrow);
  EXPECT_TRUE(ShownTooltip().startsWith(QStringLiteral("\u201C\u2192\u201D cannot be used")));
  QTest::keyClick(CellEditorOf(table), Qt::Key_Tab);
  QTest::keyClicks(CellEditorOf(table), "->");
  // The pair now has an empty search text, which must match nothing: the question mark in the book
  // stays as it is.
  ASSERT_TRUE(Convert());
  EXPECT_NE(window->PreviewText().find("Why?"), std::string::npos);
  Close();
  ReplacementTable saved = LoadReplacementTable(Settings() + "talewright.rpl");
  ASSERT_EQ(saved.size(), DefaultReplacementTable().size() + 1);
  // The pair is kept although half of it is empty, and its search text is empty instead of a
  // question mark.
  EXPECT_EQ(saved[0], (ReplacementPair{"", "->"}));
}

// A table file that a UTF-8 editor saved (with its byte-order mark): its
// pairs are read as they were written, and one the book file cannot hold is
// named, not changed.
TEST_F(WindowTest, AHandEditedTableFileWithAnArrowIsReported) {
  // The byte-order mark is a literal of its own because a hexadecimal escape takes in all hex
  // digits that follow, and the 2 would become part of it.
  ASSERT_TRUE(WriteFileAtomically(Settings() + "talewright.rpl",
                                  "\xEF\xBB\xBF" "2\r\n\xE2\x80\x99\r\n'\r\n\xE2\x86\x92\r\n->\r\n"));
  Open();
  // Lets what the opening has queued run before the grid and the message box are looked at.
  QApplication::processEvents();
  QTableWidget* table = ReplaceGrid(*window);
  // The apostrophe pair has a Windows-1252 form and stays; the arrow pair is left out, so one of
  // the two remains.
  ASSERT_EQ(table->rowCount(), 1);
  EXPECT_EQ(ReadCell(window.get(), "ID_REPLACE_GRID", 1, 1), QStringLiteral("\u2019"));
  ASSERT_NE(LastBox(), nullptr);
  EXPECT_EQ(LastBox()->text,
            QStringLiteral("Talewright left out pairs of the replacement table file\r") +
                FromPath(Settings() + "talewright.rpl") +
                QStringLiteral("\r\rPair 2 (\u2192 to ->): \u201C\u2192\u201D cannot be used: the book file has no such "
                               "character.\r\rThey are not in the grid; when Talewright closes, the file is saved "
                               "without them."));
  Close();
  // The curly apostrophe is three bytes in the UTF-8 file and the single byte 0x92 in
  // Windows-1252, the form the loaded table holds.
  EXPECT_EQ(LoadReplacementTable(Settings() + "talewright.rpl"), (ReplacementTable{{"\x92", "'"}}));
}

}  // namespace
}  // namespace tw::ui
