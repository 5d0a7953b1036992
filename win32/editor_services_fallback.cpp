// The main window's editors when the Win32 editors are not part of the
// build: a plain list, a help box that names the manual, no new language.
#ifndef TW_HAVE_WIN32_EDITORS

#include "win32/editor_services.h"
#include "win32/message_boxes.h"
#include "win32/wide_text.h"

namespace tw::win {

void AttachReplaceGrid(HWND, int) {}

bool GridHandleMessage(HWND, UINT, WPARAM, LPARAM, INT_PTR&) { return false; }

void CommitGridEdit(HWND) {}

void ShowHelpWindow(HWND owner, const SettingsLocations& locations) {
  CentredMessageBox(owner,
                    JoinLines({L"The help of this build is the manual:",
                               WideFromUtf8(locations.programFolder) + L"MANUAL.txt"}),
                    kCaption, MB_ICONINFORMATION | MB_OK);
}

std::optional<std::string> AskNewLanguageCode(HWND, const SettingsLocations&) { return std::nullopt; }

}  // namespace tw::win

#endif
