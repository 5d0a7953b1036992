#include "win32/editors/editors.h"

namespace tw::win32 {

std::string RunNewLanguageDialog(HWND, const SettingsLocations&) { return {}; }

}  // namespace tw::win32
