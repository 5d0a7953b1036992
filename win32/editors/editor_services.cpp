/*
 * Holds one program-wide set of services, replaced whole by SetEditorServices; each call tests
 * whether its function is set, so the set may come late or be only partly filled.
 */
#include "win32/editors/editor_services.h"

#include <utility>

#include "win32/editors/editors.h"

namespace tw::win32 {
namespace {

EditorServices& Services() {
  static EditorServices services;
  return services;
}

}  // namespace

void SetEditorServices(EditorServices services) { Services() = std::move(services); }

void CentreOverOwner(HWND window, HWND owner) {
  if (Services().centre && owner != nullptr) Services().centre(window, owner);
}

int ShowBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) {
  if (Services().messageBox) return Services().messageBox(owner, text, caption, type);
  return MessageBoxW(owner, text.c_str(), caption.c_str(), type);
}

}  // namespace tw::win32
