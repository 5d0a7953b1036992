// The window's editors as the main window uses them: the editable grid on
// the replacement list, the help window and the New language dialog.  They
// are built apart (win32/editors/); without them the list is a plain list
// view, help says where the manual is, and no new language can be made.
// Window's thread only.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "settings/settings_locations.h"

namespace tw::win {

// Makes the list view `gridId` of the window an editable grid.
void AttachReplaceGrid(HWND window, int gridId);

// Offers a message of the window to the grid first: true when the grid took
// it, with the dialog result in `result`.
bool GridHandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);

// Ends any cell edit in progress, keeping what was typed.
void CommitGridEdit(HWND window);

void ShowHelpWindow(HWND owner, const SettingsLocations& locations);

// The modal New language dialog; the code of the language it created, or
// nothing when it was cancelled.
std::optional<std::string> AskNewLanguageCode(HWND owner, const SettingsLocations& locations);

}  // namespace tw::win
