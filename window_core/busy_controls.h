// Which controls a running conversion disables, and the SAVE button's rule.
//
// While a conversion runs, every control of ControlsDisabledWhileConverting
// is disabled; afterwards they are enabled again, except the language SAVE
// button, which is enabled only while the detection words hold unsaved
// edits.  The navigation buttons stay enabled throughout.  Plain data, any
// thread.
#pragma once

#include <span>

#include "window_core/control_ids.h"

namespace tw {

std::span<const ControlId> ControlsDisabledWhileConverting();

// Whether `id` is enabled once the window is (again) ready or while a
// conversion runs; controls outside the list above are always enabled.
bool ControlEnabled(ControlId id, bool converting, bool languageDirty);

}  // namespace tw
