#include "win32/editors/editors.h"

namespace tw::win32 {

void ShowHelp(HWND, const std::string&) {}

}  // namespace tw::win32
