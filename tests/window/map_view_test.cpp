// Ctrl+M: the map of the window's book, drawn off the window's thread, in
// its own zoomable window with a tooltip on each paragraph.
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>

#include "tests/window/background_wait.h"
#include "tests/window/window_fixture.h"
#include "window/map_view.h"

namespace tw::ui {
namespace {

// Paragraph 3 links to 9, which the book lacks; 4 has no link leading to it.
const char kBook[] =
    "The introduction.\n1\nA door. To go in, turn to 2.\n2\nA RAT SKILL 5 STAMINA 4\n"
    "Test your Luck. Turn to 3.\n3\nTurn to 9.\n4\nNobody comes here. Turn to 1.\n";

// Builds the request straight from text in memory, so the tests that use it need no window, no
// saved settings and no book file. The language file comes from the source tree, not from the
// copies the fixture makes.
ConversionRequest English(const std::string& raw) {
  ConversionRequest r;
  r.rawText = raw;
  r.languageFile = std::string(TW_SOURCE_DIR) + "/resources/talewright_EN.ini";
  return r;
}

// Runs the map maker on the test's own thread and reads its SVG back, so the counts and node names
// are checked without a window.
TEST_F(WindowTest, MapSvgIsXmlWithOneNodePerParagraph) {
  QByteArray svg;
  QString summary, problem;
  ASSERT_TRUE(MakeBookMap(English(kBook), svg, summary, problem)) << qPrintable(problem);
  // The four links are 1 to 2, 2 to 3, 3 to 9 and 4 to 1. Only 9 is missing, and only 4 has no
  // link leading to it.
  EXPECT_EQ(summary.toStdString(), "4 paragraphs, 4 links, 1 missing targets, 1 with no link to them, 0 with no way on; "
                     "1 finding of the book check");
  // The legend's entries are nodes of the same SVG, told apart only by their name prefix. What
  // remains is "p" plus the number for a paragraph of the book and "m" plus the number for a
  // missing target.
  QStringList names;
  for (const SvgMapNode& node : SvgMapNodes(svg)) {
    if (!node.name.startsWith("legend_")) names.push_back(node.name);
  }
  // Sorted because the order of the nodes in the SVG is not part of what is checked.
  names.sort();
  EXPECT_EQ(names, QStringList({"m9", "p1", "p2", "p3", "p4"}));
  // Kept in a variable because the iterator found next points into it; begin and end must come
  // from the same vector.
  const std::vector<SvgMapNode> nodes = SvgMapNodes(svg);
  auto third = std::find_if(nodes.begin(), nodes.end(), [](const SvgMapNode& n) { return n.name == "p3"; });
  ASSERT_NE(third, nodes.end());
  EXPECT_TRUE(third->tooltip.startsWith("Paragraph 3\nLinks to 9\nerror: link to 9")) << qPrintable(third->tooltip);
  EXPECT_TRUE(SvgMapNodes("<svg><g class=\"node\"").empty());  // not XML
}

// A cancelled dialog lingers, hidden, until the event loop deletes it.
bool Drawing(QWidget* window) {
  // Visibility decides, not existence: a hidden dialog can still be a child of the window, and
  // several may be there at once.
  const auto dialogs = window->findChildren<QProgressDialog*>("ID_MAP_PROGRESS");
  return std::any_of(dialogs.begin(), dialogs.end(), [](QProgressDialog* d) { return d->isVisible(); });
}

// Returns null when no map is visible, so the same helper serves to show that a map opened and
// that none did.
MapView* OpenedMap(QWidget* window) {
  for (MapView* map : window->findChildren<MapView*>()) {
    if (map->isVisible()) return map;
  }
  return nullptr;
}

// Follows one map from the key press to its closing: progress dialog, finished map, tooltips, then
// zooming by call and by wheel.
TEST_F(WindowTest, CtrlMDrawsTheMapOffTheWindowsThreadThenOpensIt) {
  OpenWithBook(kBook, "EN");
  QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier);
  // The window goes on at once, saying what it does.
  auto* waiting = window->findChild<QProgressDialog*>("ID_MAP_PROGRESS");
  // Looked up before the background work is waited for; afterwards the dialog would no longer be
  // showing.
  ASSERT_NE(waiting, nullptr);
  EXPECT_TRUE(waiting->isVisible());
  EXPECT_EQ(waiting->labelText(), "Drawing the map...");
  FinishBackgroundWork();
  MapView* map = OpenedMap(window.get());
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(Drawing(window.get()));
  EXPECT_EQ(map->windowTitle(), "Book map");
  EXPECT_TRUE(map->summary->text().startsWith("4 paragraphs, 4 links")) << qPrintable(map->summary->text());
  EXPECT_EQ(map->Hovers().size(), 5u + 8u);  // the paragraphs, 9?, the legend
  auto missing = std::find_if(map->Hovers().begin(), map->Hovers().end(), [](const MapHover& h) { return h.name == "m9"; });
  ASSERT_NE(missing, map->Hovers().end());
  // Pointing is tested in the map's own coordinates, so the result does not depend on the zoom. A
  // point far outside the drawing gives an empty string, as the next check shows.
  EXPECT_EQ(map->TooltipAt(missing->box.center()), "Paragraph 9 does not exist");
  EXPECT_EQ(map->TooltipAt(QPointF(-1000, -1000)), "");

  map->resize(500, 400);  // resizable
  EXPECT_EQ(map->size(), QSize(500, 400));
  map->FitMap();
  // The fitted zoom depends on the window's size, so the later checks compare with this value and
  // not with a fixed number.
  const double fitted = map->Zoom();
  EXPECT_GT(fitted, 0.1);
  map->ZoomBy(1.25);
  EXPECT_NEAR(map->Zoom(), fitted * 1.25, 1e-9);
  const QPointF at = map->view->viewport()->rect().center();
  // A delta of -120 is one notch of a common wheel, turned towards the user. It has to undo the
  // ZoomBy(1.25) above, so one notch down divides the zoom by 1.25. The event goes to the
  // viewport, where a scroll area receives its wheel events.
  QWheelEvent down(at, map->view->viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(map->view->viewport(), &down);
  EXPECT_NEAR(map->Zoom(), fitted, 1e-9);
  // Unbounded, this would multiply the zoom by 2 a hundred times; it must stop at exactly 8.
  for (int i = 0; i < 100; ++i) map->ZoomBy(2);
  EXPECT_DOUBLE_EQ(map->Zoom(), 8.0);  // bounded
  map->close();
  EXPECT_TRUE(MessageBoxAnswers::Shown().empty());
}

// An open map leaves the main window free: it can be closed, and the map
// goes with it.
TEST_F(WindowTest, AnOpenMapLeavesTheWindowFree) {
  OpenWithBook(kBook, "EN");
  QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier);
  FinishBackgroundWork();
  // A QPointer becomes null when its object is destroyed, which lets the last check look at the
  // map after the window is gone without touching freed memory.
  QPointer<MapView> map = OpenedMap(window.get());
  ASSERT_FALSE(map.isNull());
  EXPECT_FALSE(map->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  window->close();
  EXPECT_FALSE(window->isVisible());
  // close() has only hidden the window, since the test still owns it. Destroying it here must
  // destroy the map too.
  window.reset();
  EXPECT_TRUE(map.isNull());
}

// Drops a map in two ways, by the Cancel button and by closing the window, and lets the background
// work run out after each.
TEST_F(WindowTest, CancelDropsTheMapAndTheWindowGoesOn) {
  OpenWithBook(kBook, "EN");
  QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier);
  auto* waiting = window->findChild<QProgressDialog*>("ID_MAP_PROGRESS");
  ASSERT_NE(waiting, nullptr);
  auto* cancel = waiting->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text(), "Cancel");
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_FALSE(Drawing(window.get()));
  // The dialog is already hidden, but the work may still be running. Waiting for it gives a late
  // result the chance to arrive, so the next check shows that it opens no map.
  FinishBackgroundWork();
  EXPECT_EQ(OpenedMap(window.get()), nullptr);
  EXPECT_TRUE(MessageBoxAnswers::Shown().empty());

  // Closing the window while the map is drawn drops it too; nothing modal
  // stands in the way of the close button meanwhile.
  ShowBookMap(window.get());
  EXPECT_TRUE(Drawing(window.get()));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // Destroys the window while the drawing may still be under way. The wait that follows lets the
  // work end with no window left to report to.
  Close();
  FinishBackgroundWork();
}

TEST_F(WindowTest, ABookTooLongForABookFileIsMappedAndSaidSo) {
  std::string book = "The introduction.\n";
  // Makes a ring: 1 leads to 2, 999 to 1000, and 1000 back to 1 because 1000 % 1000 + 1 is 1. No
  // target is missing, so the length is what stands in the way of a conversion.
  for (int n = 1; n <= 1000; ++n) book += std::to_string(n) + "\nTurn to " + std::to_string(n % 1000 + 1) + ".\n";
  QByteArray svg;
  QString summary, problem;
  // Being too long is no failure here: the call returns true and the summary opens with the
  // warning.
  ASSERT_TRUE(MakeBookMap(English(book), svg, summary, problem)) << qPrintable(problem);
  EXPECT_TRUE(summary.startsWith("This book cannot be converted: it has 1000 paragraphs and a book file holds at most "
                                 "997. The whole book is mapped.\n1000 paragraphs"))
      << qPrintable(summary);
}

TEST_F(WindowTest, CtrlMWithoutABookSaysSo) {
  // No preferences were saved for this test, so the window opens with no book remembered as its
  // input.
  Open();
  QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier);
  FinishBackgroundWork();
  ASSERT_NE(LastBox(), nullptr);
  EXPECT_EQ(LastBox()->text, "There is no book to map yet: choose a raw gamebook first.");
}

// A large map is drawn from an overview seen whole and piece by piece near;
// either way a paragraph is drawn where pointing at it shows its tooltip.
TEST_F(WindowTest, ALargeMapIsDrawnWhereItsTooltipsAre) {
  std::string book = "The introduction.\n";
  for (int n = 1; n <= 1000; ++n) book += std::to_string(n) + "\nTurn to " + std::to_string(n % 1000 + 1) + ".\n";
  // Built here without a main window, and handed the thread the test runs on, which is also the
  // one that shows the view.
  MapView map(PrepareBookMap(English(book), QThread::currentThread()));
  map.resize(600, 500);
  map.show();
  QApplication::processEvents();
  auto paragraph = std::find_if(map.Hovers().begin(), map.Hovers().end(), [](const MapHover& h) { return h.name == "p500"; });
  ASSERT_NE(paragraph, map.Hovers().end());
  // Centres the view on the paragraph, grabs what is on screen and counts the dark pixels inside
  // the paragraph's box. Lightness runs from 0 for black to 255 for white, so white paper does not
  // count. The box is clipped to the picture because pixels outside it cannot be read; a box
  // wholly outside leaves the loops nothing to do and gives 0.
  const auto drawnAtParagraph = [&] {
    map.view->centerOn(paragraph->box.center());
    const QImage shot = map.view->viewport()->grab().toImage();
    const QRect at = map.view->mapFromScene(paragraph->box).boundingRect().intersected(shot.rect());
    int inked = 0;
    for (int y = at.top(); y <= at.bottom(); ++y) {
      for (int x = at.left(); x <= at.right(); ++x) inked += shot.pixelColor(x, y).lightness() < 160;
    }
    return inked;
  };
  map.FitMap();
  EXPECT_TRUE(map.Picture()->UsesOverview(map.Zoom()));
  EXPECT_GT(drawnAtParagraph(), 0);
  // ZoomBy multiplies, so 8 divided by the present zoom lands on 8, the upper bound, whatever the
  // fitted zoom was.
  map.ZoomBy(8 / map.Zoom());
  EXPECT_FALSE(map.Picture()->UsesOverview(map.Zoom()));
  // The box covers far more pixels at this zoom than in the fitted view, so more ink is asked for
  // than the single pixel that was enough there.
  EXPECT_GT(drawnAtParagraph(), 20);
  EXPECT_EQ(map.TooltipAt(paragraph->box.center()), paragraph->tooltip);
}

}  // namespace
}  // namespace tw::ui
