/*
 * Checks the ways of moving through a converted book: the previous and next buttons, and the table
 * of contents with its double-clicks and typed numbers. The fixture converts a book of 60
 * paragraphs before each test and keeps the preview box at hand. The tests then send mouse and key
 * events to the controls and read back the caret, the top line and the focus. Positions are
 * offsets into the preview text, which the window's list of offsets gives for each paragraph.
 */
#include <QTreeWidget>

#include "tests/window/window_fixture.h"
#include "window/preview_view.h"
#include <QTest>

namespace tw::ui {
namespace {

// A double-click as the platform delivers it: press, release, double-click, release.
void DoubleClick(QTreeWidget* list, QPoint at) {
  QWidget* viewport = list->viewport();
  QPointF global = viewport->mapToGlobal(QPointF(at));
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease}) {
    // A release event reports the buttons still held after it, so the left button is missing there
    // though it is the one that caused the event.
    Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), global, Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
  }
}

class NavigationTest : public WindowTest {
 protected:
  void SetUp() override {
    // Has to come first: it makes the folders into which OpenWithBook writes the book and the
    // settings.
    WindowTest::SetUp();
    std::string book = "The introduction.\n";
    // Every tenth paragraph has a fight, so 60 paragraphs give six, and each paragraph has a Luck
    // test. The last one points to 61, which the book lacks.
    for (int n = 1; n <= 60; ++n) {
      book += std::to_string(n) + "\n";
      if (n % 10 == 0) book += "A TROLL SKILL 7 STAMINA 6\n";
      book += "Long text of paragraph " + std::to_string(n) + ".\nTest your Luck, then turn to " + std::to_string(n + 1) + ".\n";
    }
    OpenWithBook(book, "EN");
    ASSERT_TRUE(Convert());
    // The window owns the box, so this pointer is good only as long as the window lives.
    preview = Find<PreviewView>("ID_PREVIEW_BOX");
    ASSERT_FALSE(window->PreviewText().empty());
  }

  void SetCaret(std::size_t previewPosition) { preview->SetCaret(previewPosition); }
  std::size_t TopLine() const { return preview->TopLine(); }
  std::size_t LineOf(std::size_t previewPosition) const { return preview->LineOf(previewPosition); }

  PreviewView* preview = nullptr;
};

TEST_F(NavigationTest, NextAndPreviousVisitEveryMarkThenBeep) {
  const std::string& text = window->PreviewText();
  SetCaret(0);
  int beeps = MessageBoxAnswers::Beeps();
  // The caret is at 0 with nothing before it, so each of the four buttons must beep once.
  for (const char* id : {"ID_GOTO_PREV", "ID_FIGHT_PREV", "ID_LUCK_PREV", "ID_IMAGE_PREV"}) Click(id);
  EXPECT_EQ(MessageBoxAnswers::Beeps(), beeps + 4);

  // A fight is marked by '^' in the preview text, so the expected places can be searched for in
  // the text itself.
  std::size_t expected = text.find('^');
  Click("ID_FIGHT_NEXT");
  EXPECT_EQ(window->PreviewCaret(), expected);
  EXPECT_EQ(TopLine(), LineOf(expected));
  EXPECT_EQ(QApplication::focusWidget(), preview);
  std::size_t fights = 1;
  // Only a beep ends this loop. The first fight is already counted, and each silent click adds
  // one.
  for (;;) {
    std::size_t before = window->PreviewCaret();
    int b = MessageBoxAnswers::Beeps();
    Click("ID_FIGHT_NEXT");
    if (MessageBoxAnswers::Beeps() != b) {
      EXPECT_EQ(window->PreviewCaret(), before);  // after the last fight: a beep, the caret stays
      break;
    }
    ++fights;
  }
  EXPECT_EQ(fights, 6u);
  Click("ID_FIGHT_PREV");
  // The caret stayed on the sixth mark, so going back reaches the fifth: the last '^' found when
  // the search starts one place before the final one.
  EXPECT_EQ(window->PreviewCaret(), text.rfind('^', text.rfind('^') - 1));
}

TEST_F(NavigationTest, TheTableOfContentsBringsAParagraphToTheTop) {
  auto* toc = Find<QTreeWidget>("ID_TOC_BOX");
  const auto& offsets = window->PreviewOffsets();
  // Double-click on the number of paragraph 12.
  QTreeWidgetItem* row = toc->topLevelItem(12);
  // The rectangle asked for next is in viewport coordinates, so row 12 must be scrolled into view
  // before it can be clicked.
  toc->scrollToItem(row);
  QRect cell = toc->visualItemRect(row);
  DoubleClick(toc, QPoint(5, cell.center().y()));
  EXPECT_EQ(window->PreviewCaret(), static_cast<std::size_t>(offsets[12]));
  EXPECT_EQ(TopLine(), LineOf(static_cast<std::size_t>(offsets[12])));
  EXPECT_EQ(QApplication::focusWidget(), preview);

  // Typing a number selects its row; Enter goes there.
  toc->setFocus();
  // Starting from row 0 makes sure that it is the typed 3, not an earlier selection, that Enter
  // follows.
  toc->setCurrentItem(toc->topLevelItem(0));
  QTest::keyClicks(toc, "3");
  QTest::keyClick(toc, Qt::Key_Return);
  EXPECT_EQ(window->PreviewCaret(), static_cast<std::size_t>(offsets[3]));

  // Near the end the box stays scrolled to the end, the number line below the top.
  window->GoToPreviewPosition(static_cast<std::size_t>(offsets[60]));
  EXPECT_LT(TopLine(), LineOf(static_cast<std::size_t>(offsets[60])));
}

TEST_F(NavigationTest, ADoubleClickOnTheOffsetColumnDoesNothing) {
  auto* toc = Find<QTreeWidget>("ID_TOC_BOX");
  SetCaret(0);
  QRect cell = toc->visualItemRect(toc->topLevelItem(5));
  // At x = 40 the click falls in the offset column, while the test above uses x = 5 for the
  // number. The caret would leave 0 if this column reacted as well.
  DoubleClick(toc, QPoint(40, cell.center().y()));
  EXPECT_EQ(window->PreviewCaret(), 0u);
}

TEST_F(NavigationTest, TypeAheadSearchesTheNumbersWhicheverColumnWasClicked) {
  auto* toc = Find<QTreeWidget>("ID_TOC_BOX");
  QRect offset = toc->visualItemRect(toc->topLevelItem(2));
  // A click can make its column the current one, and Qt's own type-ahead searches the current
  // column. The digits must still be looked up among the numbers.
  QTest::mouseClick(toc->viewport(), Qt::LeftButton, {}, QPoint(40, offset.center().y()));  // the "@" column
  QTest::keyClicks(toc, "40");
  ASSERT_NE(toc->currentItem(), nullptr);
  EXPECT_EQ(toc->currentItem()->text(0), "40");
  EXPECT_EQ(toc->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// Numbers of one repeated digit are numbers too, not a request for the next
// row that starts with that digit.
TEST_F(NavigationTest, TypeAheadFindsNumbersOfRepeatedDigits) {
  auto* toc = Find<QTreeWidget>("ID_TOC_BOX");
  toc->setFocus();
  for (const char* typed : {"11", "22", "1", "0"}) {
    // Row 5 makes a wrong search show: the next row below it that starts with 1 is 10, not the 1
    // or 11 that was typed.
    toc->setCurrentItem(toc->topLevelItem(5));
    // Qt joins keys typed within this interval into one search, so without the pause "22" would be
    // added to the "11" before it.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);  // a new search, not the last one continued
    QTest::keyClicks(toc, typed);
    ASSERT_NE(toc->currentItem(), nullptr) << typed;
    EXPECT_EQ(toc->currentItem()->text(0), typed);
  }
}

}  // namespace
}  // namespace tw::ui
