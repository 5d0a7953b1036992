/*
 * Converts between pixels and font-relative units. BaseUnitsOf measures the font once, and the
 * conversions scale by that result through MulDiv, so both directions need the same base. Rounding
 * can lose a unit on the way back when the base is small.
 */
#include "editors/dialog_units.h"

#include <QFontMetrics>
#include <algorithm>
#include <cstdint>

namespace tw::ui {
namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
  std::int64_t product = std::int64_t{a} * b;
  // `c` must be positive: 7 units at base 6 give 42 / 4, so (42 + 2) / 4 = 11, and -42 gives -11.
  std::int64_t half = c / 2;
  std::int64_t q = product >= 0 ? (product + half) / c : (product - half) / c;
  return static_cast<int>(q);
}

}  // namespace

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  QFontMetrics metrics(font);
  int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  DialogBaseUnits base;
  // Dividing by 26 gives twice the mean: 338 pixels make 13, then (13 + 1) / 2 = 7. The minimum of
  // 1 keeps later divisions from dividing by zero.
  base.x = std::max(1, (letters / 26 + 1) / 2);
  base.y = std::max(1, metrics.height());
  return base;
}

int DialogXToPixels(int units, DialogBaseUnits base) { return MulDiv(units, base.x, 4); }
int DialogYToPixels(int units, DialogBaseUnits base) { return MulDiv(units, base.y, 8); }
int PixelsToDialogX(int pixels, DialogBaseUnits base) { return MulDiv(pixels, 4, base.x); }
int PixelsToDialogY(int pixels, DialogBaseUnits base) { return MulDiv(pixels, 8, base.y); }

QSize DialogSizeToPixels(QSize units, DialogBaseUnits base) {
  return {DialogXToPixels(units.width(), base), DialogYToPixels(units.height(), base)};
}

QSize PixelsToDialogSize(QSize pixels, DialogBaseUnits base) {
  return {PixelsToDialogX(pixels.width(), base), PixelsToDialogY(pixels.height(), base)};
}

}  // namespace tw::ui
