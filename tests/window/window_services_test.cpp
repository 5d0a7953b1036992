/*
 * Drives a real window through the fixture and checks what surrounds it: the placement file,
 * tooltips, the notice box and the centring of secondary windows. Each test opens the window
 * first, because the widgets it looks up or creates hang on it. The placement test uses the file
 * in both directions, written by closing and read by the next opening.
 */
#include <QLabel>
#include <QPointer>

#include "tests/window/window_fixture.h"
#include "window/tooltips.h"
#include "window/window_placement.h"

namespace tw::ui {
namespace {

TEST_F(WindowTest, TheWindowOpensWhereItWasClosed) {
  Open();
  window->move(120, 64);
  Close();
  EXPECT_EQ(ReadFile(Data() + "talewright.pos"), " 120\r\n 64\r\n");
  // Negative coordinates must come back as they stand and not be pulled to 0.
  WriteFileAtomically(Data() + "talewright.pos", "-8\r\n-8\r\n");
  Open();
  EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(-8, -8));
}

TEST_F(WindowTest, TooltipsBreakAtBarsAndReplaceTheOldOne) {
  Open();
  auto* label = Find<QLabel>("ID_STATUS");
  SetTooltip(label, "one|two");
  EXPECT_EQ(label->toolTip(), "one\ntwo");
  SetTooltip(label, "three");
  EXPECT_EQ(label->toolTip(), "three");
  SetTooltip(label, QString(80, QLatin1Char('w')));
  EXPECT_TRUE(label->toolTip().contains("width=\"300\""));
}

// The summary's box leaves its window free: the window can still be closed,
// and the box goes with it.
TEST_F(WindowTest, ANoticeLeavesItsWindowFree) {
  Open();
  MessageBoxAnswers::StopAnswering();
  QPointer<QMessageBox> box = ShowCentredNotice(window.get(), QStringLiteral("one\rtwo"), kCaption, QMessageBox::Information);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_FALSE(box->isModal());
  EXPECT_EQ(box->text(), QStringLiteral("one\ntwo"));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  MessageBoxAnswers::StartAnswering();
  window->close();
  EXPECT_FALSE(window->isVisible());
  // The QPointer turns null only when the box itself is destroyed, so this shows that the box's
  // life ends with the window's.
  window.reset();
  EXPECT_TRUE(box.isNull());
}

TEST_F(WindowTest, SecondaryWindowsAreCentredWithTheIcon) {
  Open();
  window->move(100, 100);
  QWidget box(window.get(), Qt::Dialog);
  box.resize(101, 50);
  box.show();
  CentreOnWindow(&box, window.get());
  QRect r = window->frameGeometry();
  QRect w = box.frameGeometry();
  // The odd width of 101 cannot be halved evenly, so integer rounding may leave the centres one
  // pixel apart.
  EXPECT_LE(std::abs(w.center().x() - r.center().x()), 1);
  EXPECT_LE(std::abs(w.center().y() - r.center().y()), 1);
  EXPECT_FALSE(box.windowIcon().isNull());
}

}  // namespace
}  // namespace tw::ui
