#include "window/fonts.h"

namespace tw::ui {

QFont DialogFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);  // 8 points at 96 dots per inch
  return font;
}

QFont ResultFont() {
  QFont font(QStringLiteral("Liberation Mono"));
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPixelSize(10);  // 7.5 points at 96 dots per inch
  font.setWeight(QFont::Normal);
  return font;
}

}  // namespace tw::ui
