// Ctrl+M: the map of the window's book in its own zoomable window, with a
// tooltip on each paragraph.
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QLabel>
#include <QTimer>
#include <QWheelEvent>

#include "tests/window/window_fixture.h"
#include "window/map_view.h"

namespace tw::ui {
namespace {

// Paragraph 3 links to 9, which the book lacks; 4 has no link leading to it.
const char kBook[] =
    "The introduction.\n1\nA door. To go in, turn to 2.\n2\nA RAT SKILL 5 STAMINA 4\n"
    "Test your Luck. Turn to 3.\n3\nTurn to 9.\n4\nNobody comes here. Turn to 1.\n";

ConversionRequest English(const std::string& raw) {
  ConversionRequest r;
  r.rawText = raw;
  r.languageFile = std::string(TW_SOURCE_DIR) + "/resources/talewright_EN.ini";
  return r;
}

TEST_F(WindowTest, MapSvgIsXmlWithOneNodePerParagraph) {
  QByteArray svg;
  QString summary, problem;
  ASSERT_TRUE(MakeBookMap(English(kBook), svg, summary, problem)) << qPrintable(problem);
  EXPECT_EQ(summary.toStdString(), "4 paragraphs, 4 links, 1 missing targets, 1 with no link to them, 0 with no way on; "
                     "1 finding of the book check");
  QStringList names;
  for (const SvgMapNode& node : SvgMapNodes(svg)) {
    if (!node.name.startsWith("legend_")) names.push_back(node.name);
  }
  names.sort();
  EXPECT_EQ(names, QStringList({"m9", "p1", "p2", "p3", "p4"}));
  const std::vector<SvgMapNode> nodes = SvgMapNodes(svg);
  auto third = std::find_if(nodes.begin(), nodes.end(), [](const SvgMapNode& n) { return n.name == "p3"; });
  ASSERT_NE(third, nodes.end());
  EXPECT_TRUE(third->tooltip.startsWith("Paragraph 3\nLinks to 9\nerror: link to 9")) << qPrintable(third->tooltip);
  EXPECT_TRUE(SvgMapNodes("<svg><g class=\"node\"").empty());  // not XML
}

TEST_F(WindowTest, CtrlMOpensTheZoomableMapOfTheBook) {
  OpenWithBook(kBook, "EN");
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* map = qobject_cast<MapView*>(QApplication::activeModalWidget());
    ASSERT_NE(map, nullptr);
    shown = true;
    EXPECT_EQ(map->windowTitle(), "Book map");
    EXPECT_TRUE(map->summary->text().startsWith("4 paragraphs, 4 links")) << qPrintable(map->summary->text());
    QStringList tooltips;
    for (QGraphicsItem* item : map->view->scene()->items()) {
      if (!item->toolTip().isEmpty()) tooltips.push_back(item->toolTip());
    }
    EXPECT_EQ(tooltips.size(), 5 + 8);  // the paragraphs, 9?, the legend
    EXPECT_TRUE(tooltips.contains("Paragraph 9 does not exist"));

    map->resize(500, 400);  // resizable
    EXPECT_EQ(map->size(), QSize(500, 400));
    map->FitMap();
    const double fitted = map->Zoom();
    EXPECT_GT(fitted, 0.1);
    map->ZoomBy(1.25);
    EXPECT_NEAR(map->Zoom(), fitted * 1.25, 1e-9);
    const QPointF at = map->view->viewport()->rect().center();
    QWheelEvent down(at, map->view->viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(map->view->viewport(), &down);
    EXPECT_NEAR(map->Zoom(), fitted, 1e-9);
    for (int i = 0; i < 100; ++i) map->ZoomBy(2);
    EXPECT_DOUBLE_EQ(map->Zoom(), 8.0);  // bounded
    map->close();
  });
  QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(MessageBoxAnswers::Shown().empty());
}

TEST_F(WindowTest, CtrlMWithoutABookSaysSo) {
  Open();
  QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier);
  ASSERT_NE(LastBox(), nullptr);
  EXPECT_EQ(LastBox()->text, "There is no book to map yet: choose a raw gamebook first.");
}

}  // namespace
}  // namespace tw::ui
