// The fixed texts of the window's boxes and tooltips, so that both windows
// word them the same.  A box's text is a list of lines (UTF-8), which the
// window joins with the single CR between lines (JoinBoxLines) or shows as
// it shows lines.  Paths are the file system's bytes (UTF-8); language codes
// are Windows-1252.  Pure functions, any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "window_core/control_ids.h"

namespace tw {

using BoxLines = std::vector<std::string>;

inline constexpr std::string_view kBoxCaption = "Talewright";
inline constexpr std::string_view kErrorCaption = "Error";  // the New language dialog's boxes
inline constexpr std::string_view kReadyStatus = "Ready";
inline constexpr std::string_view kProcessingStatus = "Processing...";
inline constexpr std::string_view kNewLanguageEntry = "<new>";

// The lines joined by single CR characters.
std::string JoinBoxLines(const BoxLines& lines);

// Start-up: no language file; the program ends after it.
BoxLines MissingLanguageFilesBox(std::string_view baseName, std::string_view webAddress);
// Start-up: the settings folder failed the write test; the program ends after it.
BoxLines SettingsFolderNotWritableBox(std::string_view folder);
// Start-up: the replacement table file exists but could not be read.
BoxLines ReplacementTableUnreadableBox(std::string_view path);

// Closing: the settings files that could not be saved (each failure a line).
BoxLines SettingsNotSavedBox(const std::vector<std::string>& failures);
// SAVE, or Yes to the language question, and the words could not be written.
BoxLines LanguageNotSavedBox(std::string_view error);
// "Edit in-game strings" found no text editor.
BoxLines TextEditorFailedBox(std::string_view path);
// The link label's address could not be opened.
BoxLines WebAddressFailedBox(std::string_view address);
// The worker thread of a conversion could not be started.
BoxLines ConversionNotStartedBox();

// The New language dialog: its explanation (two lines, the second long
// enough to wrap) and a refused code's box (first line, empty line, second
// line).
BoxLines NewLanguageInformation();
BoxLines NewLanguageProblemBox(std::string_view first, std::string_view second);

// The tooltip of a navigation button ("Previous \">\" Turn to", ...); empty
// for another control.
std::string NavigationTooltip(ControlId button);
std::string CodeBoxTooltip();
std::string TocBoxTooltip();
std::string PreviewBoxTooltip();

}  // namespace tw
