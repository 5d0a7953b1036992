#include "window/tooltips.h"

#include <QFontMetrics>
#include <QToolTip>

namespace tw::ui {

void SetTooltip(QWidget* control, const QString& text) {
  QStringList lines = text.split(QLatin1Char('|'));
  QFontMetrics metrics(QToolTip::font());
  bool wide = false;
  for (const QString& line : lines) wide = wide || metrics.horizontalAdvance(line) > kMaxTooltipWidth;
  if (!wide) {
    control->setToolTip(lines.join(QLatin1Char('\n')));
    return;
  }
  // Rich text is the only way to make a tooltip wrap at a given width.
  QStringList escaped;
  for (const QString& line : lines) escaped.push_back(line.toHtmlEscaped());
  control->setToolTip(QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>")
                          .arg(kMaxTooltipWidth)
                          .arg(escaped.join(QStringLiteral("<br>"))));
}

}  // namespace tw::ui
