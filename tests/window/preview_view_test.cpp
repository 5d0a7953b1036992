// The preview box: the preview's lines drawn as they are, the caret and the
// selection in the preview's own positions, and a book of any size at once.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/window/background_wait.h"
#include "tests/window/window_fixture.h"
#include "window/fonts.h"
#include "window/preview_view.h"

namespace tw::ui {
namespace {

class PreviewViewTest : public ::testing::Test {
 protected:
  PreviewView view;
  void SetUp() override {
    view.setFont(ResultFont());
    view.resize(160, 244);
    view.show();
    view.setFocus();
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(&view, key, modifiers); }
};

TEST_F(PreviewViewTest, TheCaretStepsOverEachLineBreakAsOnePlace) {
  view.SetText("ab\r\ncd\r\n\r\nx\ry");  // a lone CR is a blank, not a line break
  EXPECT_EQ(view.LineCount(), 4u);
  view.SetCaret(3);                  // the LF of a CR LF is the line's end
  EXPECT_EQ(view.Caret(), 2u);
  Key(Qt::Key_Right);
  EXPECT_EQ(view.Caret(), 4u);
  Key(Qt::Key_Left);
  EXPECT_EQ(view.Caret(), 2u);
  Key(Qt::Key_Down);                 // the column is kept where the line has it
  EXPECT_EQ(view.Caret(), 6u);
  Key(Qt::Key_Down);                 // an empty line
  EXPECT_EQ(view.Caret(), 8u);
  Key(Qt::Key_Down);
  EXPECT_EQ(view.Caret(), 12u);
  Key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(view.Caret(), 13u);
  Key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(view.Caret(), 0u);
}

TEST_F(PreviewViewTest, TheSelectionIsCopiedWithLfLineEnds) {
  view.SetText("ab\r\ncd\r\n");
  view.SetCaret(1);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(view.SelectionStart(), 1u);
  EXPECT_EQ(view.SelectedText(), "b\ncd");
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "b\ncd");
  Key(Qt::Key_Right);  // a move without Shift leaves no selection
  EXPECT_EQ(view.SelectedText(), "");
}

TEST_F(PreviewViewTest, ABookOfManyLinesShowsItsEndAndItsStart) {
  std::string text;
  for (int n = 0; n < 300000; ++n) text += "line " + std::to_string(n) + "\r\n";
  text += "THE END";
  view.SetText(text);
  EXPECT_EQ(view.LineCount(), 300001u);
  view.SetCaret(text.size() - 1);
  view.ScrollCaretIntoView();
  EXPECT_EQ(view.TopLine() + static_cast<std::size_t>(view.VisibleLines()), view.LineCount());
  view.SetCaret(text.find("line 150000\r"));
  view.ScrollCaretIntoView();  // coming from below: the line goes to the top
  EXPECT_EQ(view.TopLine(), 150000u);
  // A click on the second line shown puts the caret at its start.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(1, 4 / 2 + view.fontMetrics().lineSpacing() + 2));
  EXPECT_EQ(view.Caret(), text.find("line 150001\r"));
}

TEST_F(PreviewViewTest, TheLinesAreDrawnInTheTextColourOnTheBackground) {
  QPalette p = view.palette();
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::Text, QColor(72, 72, 85));
    p.setColor(group, QPalette::Base, QColor(218, 255, 170));
  }
  view.setPalette(p);
  view.SetText("WWWW\r\n\r\n");
  QImage shot = view.viewport()->grab().toImage();
  const int lineHeight = view.fontMetrics().lineSpacing();
  auto darkIn = [&](int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
      for (int x = 4; x < 40; ++x) {
        if (qGray(shot.pixel(x, y)) < 128) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(darkIn(0, lineHeight));                // the first line's letters
  EXPECT_FALSE(darkIn(lineHeight + 2, 2 * lineHeight));  // the empty line (the caret is on the first)
  EXPECT_EQ(shot.pixelColor(100, 200), QColor(218, 255, 170));
}

// The start-up with the last results shows the window at once and the
// preview when it has been rebuilt; navigation works on it as it shows.
TEST_F(WindowTest, TheRestoredPreviewFillsInAfterTheWindowIsShown) {
  std::string book = "The introduction.\n";
  for (int n = 1; n <= 30; ++n) book += std::to_string(n) + "\nText of " + std::to_string(n) + ". Turn to " + std::to_string(n + 1) + ".\n";
  OpenWithBook(book, "EN");
  ASSERT_TRUE(Convert());
  const std::string shown = window->PreviewText();
  Close();

  Open();
  auto* preview = Find<PreviewView>("ID_PREVIEW_BOX");
  FinishBackgroundWork();
  EXPECT_EQ(preview->Text(), shown);
  window->GoToPreviewPosition(static_cast<std::size_t>(window->PreviewOffsets()[7]));
  EXPECT_EQ(preview->TopLine(), preview->LineOf(static_cast<std::size_t>(window->PreviewOffsets()[7])));
  EXPECT_EQ(preview->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(preview->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

}  // namespace
}  // namespace tw::ui
