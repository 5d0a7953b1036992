/*
 * Translates what Windows reports about keys into the grid's own key and modifier types, which the
 * window procedures pass to the key tables; a key without a counterpart gives no value.
 */
#include "win32/editors/key_codes.h"

namespace tw::win32 {

std::optional<GridKey> GridKeyOf(WPARAM virtualKey) {
  switch (virtualKey) {
    case VK_F2: return GridKey::F2;
    case VK_ESCAPE: return GridKey::Escape;
    case VK_RETURN: return GridKey::Enter;
    case VK_TAB: return GridKey::Tab;
    case VK_UP: return GridKey::Up;
    case VK_DOWN: return GridKey::Down;
    case VK_PRIOR: return GridKey::PageUp;
    case VK_NEXT: return GridKey::PageDown;
    case VK_HOME: return GridKey::Home;
    case VK_END: return GridKey::End;
    case VK_INSERT: return GridKey::Insert;
    case VK_DELETE: return GridKey::Delete;
    case VK_LEFT: return GridKey::Left;
    case VK_RIGHT: return GridKey::Right;
    // Letter keys have the code of their capital, whether Shift is held or not.
    case 'A': return GridKey::A;
    case 'S': return GridKey::S;
    default: return std::nullopt;
  }
}

// The state at the time of the message being handled, not of the keyboard now.
KeyModifiers HeldModifiers() {
  // The top bit of the returned SHORT means held down, hence the test for a negative value.
  return KeyModifiers{GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0};
}

LRESULT EditorDialogCode(LRESULT editCode) {
  return (editCode & ~static_cast<LRESULT>(DLGC_HASSETSEL)) | DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTARROWS |
         DLGC_WANTCHARS;
}

}  // namespace tw::win32
