/*
 * Lays a text out as tooltip lines, measured in the tooltip font, and sets it as plain or rich
 * text depending on whether it must wrap.
 */
#include "window/tooltips.h"

#include <QFontMetrics>
#include <QStringList>
#include <QToolTip>

#include "window/qt_text.h"
#include "window_core/tooltip_text.h"

namespace tw::ui {

void SetTooltip(QWidget* control, const QString& text) {
  QFontMetrics metrics(QToolTip::font());
  const TooltipLayout layout =
      LayOutTooltip(ToPath(text), [&](std::string_view line) { return metrics.horizontalAdvance(FromPath(line)); });
  QStringList lines;
  for (const std::string& line : layout.lines) lines.push_back(FromPath(line));
  if (!layout.wraps) {
    control->setToolTip(lines.join(QLatin1Char('\n')));
    return;
  }
  // Rich text is the only way to make a tooltip wrap at a given width.
  for (QString& line : lines) line = line.toHtmlEscaped();
  // The lines are escaped before they are joined, so the break tags work while a "<" in the text
  // shows as itself.
  control->setToolTip(QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>")
                          .arg(kMaxTooltipWidth)
                          .arg(lines.join(QStringLiteral("<br>"))));
}

}  // namespace tw::ui
