// Explanatory tooltips on the main window's controls.
//
// "|" in a text marks a line break; a text wider than 300 pixels wraps onto
// several lines (window_core/tooltip_text.h).  Setting a tooltip replaces the
// one the control had.  Main thread only.
#pragma once

#include <QString>
#include <QWidget>

namespace tw::ui {

void SetTooltip(QWidget* control, const QString& text);

}  // namespace tw::ui
