// The window's two fonts, in pixel sizes so that the fixed layout holds on
// every screen: the dialog font of every control but the result boxes (a
// sans-serif whose labels fit their places), and the result font of the code,
// table-of-contents and preview boxes (a monospace font in which a 21-column
// screen line fits the preview box).  Both come with the packages the install
// script names; a missing one falls back to the closest font present.
#pragma once

#include <QFont>

namespace tw::ui {

QFont DialogFont();
QFont ResultFont();

}  // namespace tw::ui
