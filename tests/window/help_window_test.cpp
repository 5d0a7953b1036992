/*
 * Opens the help window over a real main window and checks its place, layout, links, selection,
 * copying and closing, then checks on its own the step that turns RTF into a text document. The
 * fixture creates the main window first, because the help window is constructed with a pointer to
 * it, and tears the two down in reverse. Links and message boxes are observed through the recorded
 * answers of DesktopAnswers and MessageBoxAnswers. The ShowHelp test runs the modal route instead,
 * where the checks must be queued before the call that blocks.
 */
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

#include "editors/help_window.h"
#include "editors/markup_to_rtf.h"
#include "tests/window/window_fixture.h"

namespace tw::ui {
namespace {

class HelpWindowTest : public WindowTest {
 protected:
  // Owned by the fixture and built in OpenHelp; null until then. It holds on to nothing a test may
  // use after TearDown.
  std::unique_ptr<HelpWindow> help;

  static HelpServices Services() { return {OpenWebAddressOrSay, CentreOnWindow}; }

  // Opens the main window only when the test has not done so, which lets a test move that window
  // first. The events are processed before returning so that the geometry a test reads is that of
  // the shown window.
  HelpWindow& OpenHelp() {
    if (!window) Open();
    help = std::make_unique<HelpWindow>(window.get(), "talewright", Services());
    help->show();
    QApplication::processEvents();
    return *help;
  }

  void TearDown() override {
    // The help window was built on the main window's pointer, so it must go before the base class
    // takes that window away.
    help.reset();
    WindowTest::TearDown();
  }

  // Step B's formulas on the window's outer size.
  void ExpectLayoutOfOuterSize() {
    // The formulas start from the size with the frame, while the controls are placed inside it.
    // For an outer size of 500 by 360 the text gets (8, 2, 468, 290) and the button (211, 296, 62,
    // 24).
    QSize outer = help->frameGeometry().size();
    EXPECT_EQ(help->Text()->geometry(), QRect(8, 2, outer.width() - 32, outer.height() - 70));
    EXPECT_EQ(help->OkButton()->geometry(), QRect((outer.width() - 78) / 2, outer.height() - 64, 62, 24));
  }

  // The centre of the first link of the text, in the view's coordinates, and its text.
  std::pair<QPoint, QString> FirstLink() {
    QTextEdit* text = help->Text();
    // Walks the blocks and, in each, the fragments, which are runs of one format. A link in a
    // single format is one fragment, so its text is the whole address.
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        QTextFragment fragment = it.fragment();
        if (!fragment.charFormat().isAnchor()) continue;
        QTextCursor cursor(text->document());
        // Three characters in, the cursor stands inside the link and not on its edge, where a
        // click could miss it.
        cursor.setPosition(fragment.position() + 3);
        text->setTextCursor(cursor);
        // Scrolling must come before cursorRect, whose result is relative to the visible part of
        // the view; the other way round the point would be stale.
        text->ensureCursorVisible();
        return {text->cursorRect(cursor).center(), fragment.text()};
      }
    }
    ADD_FAILURE() << "no link in the text";
    return {};
  }
};

TEST_F(HelpWindowTest, OpensCentredAtTheTopOfTheManual) {
  Open();
  // Moved before the help window opens, so that centring on this window differs from merely
  // opening at a fixed place.
  window->move(140, 90);
  OpenHelp();
  EXPECT_EQ(help->windowTitle(), "talewright Help");
  EXPECT_EQ(help->size(), QSize(500, 360));
  EXPECT_TRUE(help->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(help->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  QPoint offset = help->frameGeometry().center() - window->frameGeometry().center();
  // Both centres are rounded to whole pixels, so a small offset is allowed.
  EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << ", " << offset.y();
  ExpectLayoutOfOuterSize();

  QTextEdit* text = help->Text();
  EXPECT_TRUE(text->toPlainText().startsWith("Talewright is a Linux desktop utility"));
  EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("\u2022 the .LDV book file")));
  // The text must be longer than the view, or a scroll value of 0 would prove nothing.
  EXPECT_GT(text->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(text->verticalScrollBar()->value(), 0);
  EXPECT_EQ(text->palette().color(QPalette::Base), text->palette().color(QPalette::Button));
}

TEST_F(HelpWindowTest, ControlsFollowResizeAndMaximise) {
  OpenHelp();
  help->resize(700, 451);
  QApplication::processEvents();
  // An outer width of at least 700 leaves the text at least 700 - 32 = 668 pixels.
  EXPECT_GT(help->Text()->width(), 600);
  ExpectLayoutOfOuterSize();

  help->showMaximized();
  // The window system may maximise later than the call returns, so this keeps running the event
  // loop until the width has grown past the 700 set above.
  QTRY_VERIFY(help->width() > 700);
  ExpectLayoutOfOuterSize();
}

TEST_F(HelpWindowTest, ALeftPressOnALinkOpensItOnce) {
  OpenHelp();
  auto [point, address] = FirstLink();
  ASSERT_TRUE(address.startsWith("https://")) << address.toStdString();
  QWidget* view = help->Text()->viewport();
  QTest::mouseMove(view, point);
  QTest::mouseClick(view, Qt::RightButton, {}, point);
  EXPECT_TRUE(DesktopAnswers::Opened().isEmpty());

  // The address is opened by the press itself, before any release. The release and a further move
  // of one pixel over the link must not add a second entry to the list.
  QTest::mousePress(view, Qt::LeftButton, {}, point);
  EXPECT_EQ(DesktopAnswers::Opened(), QStringList{address});
  QTest::mouseRelease(view, Qt::LeftButton, {}, point);
  QTest::mouseMove(view, point + QPoint(1, 0));
  EXPECT_EQ(DesktopAnswers::Opened(), QStringList{address});
  EXPECT_TRUE(help->isVisible());
  EXPECT_TRUE(MessageBoxAnswers::Shown().empty());
}

// A link that no browser opens is told in the same box as the main window's.
TEST_F(HelpWindowTest, ALinkThatCannotBeOpenedIsToldAsTheMainWindowTellsIt) {
  OpenHelp();
  DesktopAnswers::OpensSucceed(false);
  auto [point, address] = FirstLink();
  QTest::mouseClick(help->Text()->viewport(), Qt::LeftButton, {}, point);
  // The same failure is provoked from the main window's link, so box 0 comes from the help window
  // and box 1 from the main window, and one loop can hold both to the same caption, icon and
  // button.
  QTest::mouseClick(Find<QLabel>("ID_LINK"), Qt::LeftButton);
  const auto& shown = MessageBoxAnswers::Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "Talewright could not open\r" + address);
  EXPECT_EQ(shown[1].text, "Talewright could not open\r" + env.webAddress);
  for (const ShownBox& box : shown) {
    EXPECT_EQ(box.caption, kCaption);
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
  }
  EXPECT_TRUE(help->isVisible());
}

TEST_F(HelpWindowTest, TheReaderSelectsAndCopiesWithoutACaret) {
  OpenHelp();
  help->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(help.get()));
  QTextEdit* text = help->Text();
  QWidget* view = text->viewport();
  // The rectangle of the cursor at the start of the first block, shifted 30 pixels right, gives a
  // point within the first line.
  QPoint word = text->cursorRect(QTextCursor(text->document()->findBlockByNumber(0))).center() + QPoint(30, 0);
  // Taken before the click: any pixel that the click or the Down key changes, be it a caret or a
  // scrolled line, makes the later pictures differ.
  QImage before = view->grab().toImage();
  QTest::mouseClick(view, Qt::LeftButton, {}, word);
  EXPECT_TRUE(text->hasFocus());
  EXPECT_FALSE(text->textCursor().hasSelection());
  EXPECT_EQ(view->grab().toImage(), before) << "the click drew something: a caret";
  QTest::keyClick(text, Qt::Key_Down);
  EXPECT_EQ(view->grab().toImage(), before);

  QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(QApplication::clipboard()->text().contains("1. Basic usage"));
}

TEST_F(HelpWindowTest, OkAndTheCloseBoxClose) {
  OpenHelp();
  QTest::mouseClick(help->OkButton(), Qt::LeftButton);
  EXPECT_FALSE(help->isVisible());
  // Closing only hides the window, since the fixture still owns it, so the same object can be
  // shown again for the second way of closing.
  help->show();
  help->close();
  EXPECT_FALSE(help->isVisible());
}

TEST_F(HelpWindowTest, ShowHelpRunsModallyAndStartsAtTheTopEachTime) {
  Open();
  SetHelpServices(Services());
  // The first pass leaves the text scrolled to 200; the second finds out whether that position
  // survives into the next opening.
  for (int opening = 0; opening < 2; ++opening) {
    bool seen = false;
    // ShowHelp does not return until the window closes, so the checks are queued first and run
    // from its event loop. `seen` tells a pass from a timer that never met the window.
    QTimer::singleShot(0, [&] {
      auto* shown = qobject_cast<HelpWindow*>(QApplication::activeModalWidget());
      if (shown == nullptr) return;
      seen = true;
      EXPECT_EQ(shown->windowTitle(), "talewright Help");
      EXPECT_EQ(shown->Text()->verticalScrollBar()->value(), 0);
      shown->Text()->verticalScrollBar()->setValue(200);
      shown->OkButton()->click();
    });
    ShowHelp(window.get(), "talewright");
    EXPECT_TRUE(seen);
  }
  // The services are set without reference to a window, so they are emptied here instead of
  // lasting into other tests.
  SetHelpServices({});
}

TEST(RichTextDocument, CarriesTheFormattingOfTheRtf) {
  QTextDocument document;
  QPalette palette;
  FillTextDocument(document,
                   ReadRtf(MarkupToRtf("[black][font:g,12][b]Bold[/b] [red]warn[black] [H:Yellow]hi[/H] www.x.org"
                                       "[eol]next[eop][c][font:c,8]centre")),
                   palette);
  // [eol] stays inside the paragraph as U+2028, and only [eop] starts a new block, hence two
  // blocks.
  ASSERT_EQ(document.blockCount(), 2);
  QTextBlock first = document.firstBlock();
  QTextBlock second = first.next();
  EXPECT_EQ(first.text(), QStringLiteral("Bold warn hi www.x.org\u2028next"));
  EXPECT_EQ(second.text(), "centre");
  EXPECT_EQ(second.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

  // A cursor reports the format of the character before it, so the position is one past the word's
  // first letter: "warn" starts at 5, and position 6 gives the format of its "w".
  auto formatAt = [&](const QString& word) {
    QTextCursor cursor(&document);
    cursor.setPosition(first.position() + static_cast<int>(first.text().indexOf(word)) + 1);
    return cursor.charFormat();
  };
  EXPECT_EQ(formatAt("Bold").fontWeight(), QFont::Bold);
  EXPECT_EQ(formatAt("Bold").fontFamilies().toStringList(), QStringList{"Georgia"});
  EXPECT_EQ(formatAt("Bold").fontPointSize(), 12);
  EXPECT_EQ(formatAt("warn").foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(formatAt("warn").fontWeight(), QFont::Normal);
  EXPECT_EQ(formatAt("next").foreground().style(), Qt::NoBrush) << "the automatic colour is the palette's";
  EXPECT_EQ(formatAt("hi").background().color(), QColor(255, 255, 0));
  EXPECT_FALSE(formatAt("next").hasProperty(QTextFormat::BackgroundBrush));
  EXPECT_TRUE(formatAt("www").isAnchor());
  EXPECT_EQ(formatAt("www").anchorHref(), "www.x.org");
  EXPECT_EQ(formatAt("www").foreground().color(), palette.color(QPalette::Link));
  EXPECT_FALSE(formatAt("next").isAnchor());
  QTextCursor centre(second);
  centre.movePosition(QTextCursor::NextCharacter);
  EXPECT_EQ(centre.charFormat().fontFamilies().toStringList(), QStringList{"Courier New"});
  EXPECT_EQ(centre.charFormat().fontPointSize(), 8);
}

}  // namespace
}  // namespace tw::ui
