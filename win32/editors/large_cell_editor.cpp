#include "win32/editors/editors.h"

namespace tw::win32 {

void OpenLargeEditor(EditableGrid&) {}

}  // namespace tw::win32
