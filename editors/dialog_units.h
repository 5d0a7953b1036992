// Dialog units: the font-relative measure in which the program's secondary
// dialogs are sized, so that they grow with their font.
//
// A horizontal unit is a quarter of the font's average character width (the
// mean advance of the 52 letters, rounded), a vertical unit an eighth of its
// line height.  Conversions round to the nearest pixel or unit.  Pure
// functions of a font and a number; main thread only, since they measure with
// QFontMetrics.
#pragma once

#include <QFont>
#include <QSize>

namespace tw::ui {

struct DialogBaseUnits {
  int x = 1;  // average character width in pixels
  int y = 1;  // line height in pixels
};

DialogBaseUnits BaseUnitsOf(const QFont& font);

int DialogXToPixels(int units, DialogBaseUnits base);
int DialogYToPixels(int units, DialogBaseUnits base);
int PixelsToDialogX(int pixels, DialogBaseUnits base);
int PixelsToDialogY(int pixels, DialogBaseUnits base);

QSize DialogSizeToPixels(QSize units, DialogBaseUnits base);
QSize PixelsToDialogSize(QSize pixels, DialogBaseUnits base);

}  // namespace tw::ui
