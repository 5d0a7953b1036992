#include "win32/editors/editors.h"

namespace tw::win32 {

void SetEditorServices(EditorServices) {}

}  // namespace tw::win32
