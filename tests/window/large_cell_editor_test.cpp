/*
 * Exercises the large editor that F2 opens from a cell editor, mostly on the bare grid of GridTest
 * and once in the main window's replacement table. The dialog is modal, so each test queues its
 * work on the dialog before pressing F2, and the key press returns only when the dialog has
 * closed. After that the tests compare the cell's text, the recorded events and the state kept in
 * the grid. The conversion of line breaks between cell and box is also checked without any window.
 */
#include "editors/large_cell_editor.h"

#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPushButton>

#include "editors/dialog_units.h"
#include "settings/replacement_table.h"
#include "tests/window/grid_fixture.h"
#include "tests/window/window_fixture.h"
#include "window/fonts.h"

namespace tw::ui {
namespace {

// Finds the box by its object name; the result is null when the dialog has no such child.
QPlainTextEdit* BoxOf(QDialog* dialog) { return dialog->findChild<QPlainTextEdit*>(kLargeEditId); }
QPushButton* ButtonOf(QDialog* dialog, const char* id) { return dialog->findChild<QPushButton*>(id); }

class LargeEditorTest : public GridTest {
 public:
  // F2 in the cell editor on (row, column); `act` works the dialog while it is open.
  void F2On(int row, int column, std::function<void(QDialog*)> act) {
    // A test may call this twice, and the first dialog took the activation away; the click and the
    // F2 need the window active again.
    owner->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(owner.get()));
    // Also clears the recorded events, so that what a test finds later was caused by F2 or the
    // dialog.
    OpenOn(row, column);
    // Queued before the key press, since Press does not return while the dialog is open.
    WhenModalOpens([act](QDialog* dialog) {
      // A dialog just shown may not be active yet, and until it is, focus checks and shortcuts are
      // unreliable.
      EXPECT_TRUE(QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }));
      act(dialog);
    });
    Press(Qt::Key_F2);
  }

  // The opening size is given in dialog units, so its pixels depend on the font of the owning
  // window.
  QSize FirstSize() const { return DialogSizeToPixels(kLargeEditorFirstSize, BaseUnitsOf(owner->font())); }
};

// A way to leave the dialog, and whether the text must then reach the cell.
struct CloseCase {
  const char* name;
  std::function<void(QDialog*)> close;
  bool saves;
};

class LargeEditorCloseTest : public LargeEditorTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(LargeEditorCloseTest, SavesOrLeavesTheCell) {
  const CloseCase& c = GetParam();
  FillNumbered(3);
  QString seen;
  F2On(2, 2, [&](QDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "F2 - Save");
    QPlainTextEdit* box = BoxOf(dialog);
    ASSERT_NE(box, nullptr);
    seen = box->toPlainText();
    // The typing below has to follow the existing text instead of landing at the start.
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, "+");
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Tab);
    QTest::keyClicks(box, "Sa");  // S and A without Ctrl are text
    EXPECT_EQ(QApplication::focusWidget(), box);  // Tab did not move to the buttons
    c.close(dialog);
  });
  EXPECT_EQ(seen, "b2");
  // From "b2" the keys make "b2+", a line break, a tab and "Sa"; the break reaches the cell as CR
  // LF. A save reports exactly one change, and leaving without one reports none.
  if (c.saves) {
    EXPECT_EQ(Cell(2, 2), "b2+\r\n\tSa");
    EXPECT_EQ(events, (Events{{kChanged, 2, 2}}));
  } else {
    EXPECT_EQ(Cell(2, 2), "b2");
    EXPECT_TRUE(events.empty());
  }
  // Whichever way the dialog closes, the cell editor is gone as well, the grid still remembers the
  // cell, and the list has the focus.
  ExpectNoEditor();
  EXPECT_EQ(grid.row, 2);
  EXPECT_EQ(grid.column, 2);
  EXPECT_EQ(owner->focusWidget(), list);
  EXPECT_EQ(grid.largeDialog, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LargeEditorCloseTest,
    ::testing::Values(
        CloseCase{"CtrlS", [](QDialog* d) { QTest::keyClick(BoxOf(d), Qt::Key_S, Qt::ControlModifier); }, true},
        CloseCase{"F2", [](QDialog* d) { QTest::keyClick(BoxOf(d), Qt::Key_F2); }, true},
        CloseCase{"OK", [](QDialog* d) { QTest::mouseClick(ButtonOf(d, kLargeOkId), Qt::LeftButton); }, true},
        CloseCase{"Cancel", [](QDialog* d) { QTest::mouseClick(ButtonOf(d, kLargeCancelId), Qt::LeftButton); },
                  false},
        CloseCase{"Escape", [](QDialog* d) { QTest::keyClick(BoxOf(d), Qt::Key_Escape); }, false},
        CloseCase{"CloseRequest", [](QDialog* d) { d->close(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Works without F2On because the "!" has to be typed between opening the cell editor and pressing
// F2. That typing reports the first change; the save reports the second, although the text is the
// same.
TEST_F(LargeEditorTest, TheTextJustTypedGoesInAndAnUnchangedSaveStillCounts) {
  FillNumbered(2);
  OpenOn(1, 1);
  Type("!");
  WhenModalOpens([](QDialog* d) {
    EXPECT_TRUE(QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }));
    EXPECT_EQ(BoxOf(d)->toPlainText(), "a1!");
    EXPECT_FALSE(BoxOf(d)->textCursor().hasSelection());
    QTest::keyClick(BoxOf(d), Qt::Key_S, Qt::ControlModifier);
  });
  Press(Qt::Key_F2);
  EXPECT_EQ(Cell(1, 1), "a1!");
  EXPECT_EQ(events, (Events{{kChanged, 1, 1}, {kChanged, 1, 1}}));
}

TEST_F(LargeEditorTest, LineBreaksBecomeCrLfAndComeBackAsLines) {
  QString nbsp(QChar(0xA0));
  Fill({{"one\r\ntwo\rthree" + nbsp, "x"}});
  F2On(1, 1, [&](QDialog* d) {
    EXPECT_EQ(BoxOf(d)->document()->blockCount(), 3);
    QTest::keyClick(BoxOf(d), Qt::Key_A, Qt::ControlModifier);
    // A break counts as one character in the selection, whatever it was in the cell: 3 + 1 + 3 + 1
    // + 6 = 14, the last 6 being "three" and the no-break space.
    EXPECT_EQ(BoxOf(d)->textCursor().selectedText().size(), 14);
    QTest::keyClick(BoxOf(d), Qt::Key_F2);
  });
  EXPECT_EQ(Cell(1, 1), "one\r\ntwo\r\nthree" + nbsp);  // the no-break space stays one
}

// As in the cell editor: what the book file cannot hold is never taken,
// whichever way it comes, and the box says why.
TEST_F(LargeEditorTest, TakesOnlyWhatTheBookCanHold) {
  Fill({{"a", "b"}});
  F2On(1, 1, [&](QDialog* d) {
    QPlainTextEdit* box = BoxOf(d);
    box->moveCursor(QTextCursor::End);
    struct Refused {
      std::function<void()> enter;
      QString named;
    };
    // One refused character for each way in: a key, the clipboard and an input method. The paste
    // shows that a text is refused whole, since not even its x and y arrive. The arrow and the
    // emoji are quoted in the message, while the thin space, which would be invisible, is named by
    // its code.
    for (const Refused& r : {Refused{[&] { TypeKey(QStringLiteral("\u2192")); }, QStringLiteral("\u201C\u2192\u201D")},
                             Refused{[&] { Paste(QStringLiteral("x\u2009y")); }, QStringLiteral("U+2009")},
                             Refused{[&] { Compose(QStringLiteral("\U0001F600")); },
                                     QStringLiteral("\u201C\U0001F600\u201D")}}) {
      // Clears the message of the previous round, so the one read next belongs to this entry.
      HideTooltip();
      r.enter();
      EXPECT_EQ(ShownTooltip(), r.named + QStringLiteral(" cannot be used: the book file has no such character.\n"
                                                         "The text was left as it was."));
      EXPECT_EQ(box->toPlainText(), "a");
    }
    HideTooltip();
    // The same three ways with characters that the book can hold: all go in, and no tooltip
    // appears.
    TypeKey(QStringLiteral("\u00E9"));
    Paste(QStringLiteral("\u00AB \u00BB"));
    Compose(QStringLiteral("\u00EA"));
    EXPECT_EQ(ShownTooltip(), "");
    QTest::keyClick(box, Qt::Key_F2);
  });
  EXPECT_EQ(Cell(1, 1), QStringLiteral("a\u00E9\u00AB \u00BB\u00EA"));
}

// A cell that its owner filled with such a character is not written back
// with it: the user is told, and the dialog stays open.
TEST_F(LargeEditorTest, ACellHoldingSuchACharacterIsNotSavedWithIt) {
  Fill({{QStringLiteral("x\u2192"), "b"}});
  F2On(1, 1, [&](QDialog* d) {
    HideTooltip();
    QTest::mouseClick(ButtonOf(d, kLargeOkId), Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(ShownTooltip(), QStringLiteral("\u201C\u2192\u201D cannot be used: the book file has no such "
                                             "character.\nThe cell was not saved."));
    // The refused save left the dialog open; Escape ends it with the cell as it was and no event
    // recorded.
    QTest::keyClick(BoxOf(d), Qt::Key_Escape);
  });
  EXPECT_EQ(Cell(1, 1), QStringLiteral("x\u2192"));
  EXPECT_TRUE(events.empty());
}

TEST_F(LargeEditorTest, OpensAtTheCornerWithTheSizeItWasLeftWith) {
  FillNumbered(2);
  QSize bigger = FirstSize() + QSize(120, 80);
  F2On(1, 1, [&](QDialog* d) {
    EXPECT_EQ(d->size(), FirstSize());
    EXPECT_EQ(d->pos(), owner->mapToGlobal(QPoint(0, 0)));
    EXPECT_TRUE(d->isModal());
    EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
    QFontInfo font(BoxOf(d)->font());
    EXPECT_TRUE(font.fixedPitch());
    EXPECT_EQ(font.pixelSize(), 12);
    d->resize(bigger);
    d->move(d->pos() + QPoint(50, 50));
    // Left by Escape, yet the new size is kept: remembering it does not depend on saving.
    QTest::keyClick(BoxOf(d), Qt::Key_Escape);
  });
  // The grid keeps the size in dialog units. Converting to units and back may round, so the second
  // opening is compared with the units turned back into pixels, not with `bigger`.
  QSize units = PixelsToDialogSize(bigger, BaseUnitsOf(owner->font()));
  EXPECT_EQ(QSize(grid.largeWidth, grid.largeHeight), units);
  F2On(2, 1, [&](QDialog* d) {
    EXPECT_EQ(d->size(), DialogSizeToPixels(units, BaseUnitsOf(owner->font())));
    EXPECT_EQ(d->pos(), owner->mapToGlobal(QPoint(0, 0)));  // the place is not kept
    // Buttons 4 units from the bottom-right corner and from each other; the box above them.
    QPushButton* ok = ButtonOf(d, kLargeOkId);
    QPushButton* cancel = ButtonOf(d, kLargeCancelId);
    // The 4 units are taken as about 7 pixels. QRect::right() is the last pixel inside, one short
    // of the edge, and the tolerance covers that and the rounding.
    EXPECT_NEAR(d->width() - cancel->geometry().right(), 7, 3);
    EXPECT_LT(ok->geometry().right(), cancel->x());
    EXPECT_LT(BoxOf(d)->geometry().bottom(), ok->y());
    EXPECT_EQ(BoxOf(d)->width(), d->width());
    // The limits apply to the size with the frame: a request beyond either one ends at the limit
    // itself.
    d->resize(100, 100);  // below the smallest frame
    EXPECT_EQ(d->frameGeometry().size(), kLargeEditorSmallestFrame);
    d->resize(5000, 5000);
    EXPECT_EQ(d->frameGeometry().size(), kLargeEditorLargestFrame);
    QTest::keyClick(BoxOf(d), Qt::Key_Escape);
  });
}

TEST_F(LargeEditorTest, ATabStopEveryFourColumns) {
  FillNumbered(1);
  F2On(1, 1, [&](QDialog* d) {
    QPlainTextEdit* box = BoxOf(d);
    // The font has a fixed pitch, so the width of one "x" is the width of a column.
    EXPECT_NEAR(box->tabStopDistance(), 4 * QFontMetricsF(box->font()).horizontalAdvance('x'), 0.01);  // four columns
    QTest::keyClick(box, Qt::Key_Escape);
  });
}

TEST(LargeEditorTexts, BreaksBetweenCellAndBox) {
  struct Case {
    QString cell, box, back;
  };
  // CR LF, CR and LF each become one line in the box, and every line goes back as CR LF. So
  // "a\rb\nc" does not return as it was, and a CR LF pair must not count as two breaks.
  for (const Case& c : {Case{"a\r\nb", "a\nb", "a\r\nb"}, Case{"a\rb\nc", "a\nb\nc", "a\r\nb\r\nc"},
                        Case{"\r\n\r\n", "\n\n", "\r\n\r\n"}, Case{"plain", "plain", "plain"}}) {
    EXPECT_EQ(CellTextToBoxText(c.cell), c.box);
    EXPECT_EQ(BoxTextToCellText(c.box), c.back);
  }
  // Qt's own paragraph mark, which a document's selected text uses between lines, counts as a
  // break too.
  EXPECT_EQ(BoxTextToCellText(QString("a") + QChar::ParagraphSeparator + "b"), "a\r\nb");
}

TEST_F(WindowTest, F2InTheReplacementGridSavesLinesThatTheTableFileKeepsInPlace) {
  Open();
  auto* table = Find<QTableWidget>("ID_REPLACE_GRID");
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 1)).center());
  QLineEdit* edit = GridOf(table)->edit;
  // The click on the first row's second column must have opened the cell editor, which is what
  // receives the F2 below.
  ASSERT_NE(edit, nullptr);
  WhenModalOpens([&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "F2 - Save");
    EXPECT_EQ(d->pos(), window->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(d->size(), DialogSizeToPixels(kLargeEditorFirstSize, BaseUnitsOf(DialogFont())));
    QPlainTextEdit* box = BoxOf(d);
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, "x");
    QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
  });
  QTest::keyClick(edit, Qt::Key_F2);
  EXPECT_EQ(table->item(0, 1)->text(), "'\r\nx");
  EXPECT_EQ(window->focusWidget(), table);
  // The table file is loaded only after the window has been closed.
  Close();
  ReplacementTable saved = LoadReplacementTable(Settings() + "talewright.rpl");
  ASSERT_EQ(saved.size(), 6u);
  // The cell held "'", CR LF and "x"; the pair comes back from the file as a single space. The
  // break did not split the row: there are still six, and the next one equals its default.
  EXPECT_EQ(saved[0].replacement, "' x");
  EXPECT_EQ(saved[1], DefaultReplacementTable()[1]);
}

}  // namespace
}  // namespace tw::ui
