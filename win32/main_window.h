// The main window: every input of a conversion, the three result boxes and
// the status line, in one dialog of fixed size built at run time.
//
// MainWindow is the window's record: the settings it holds in memory
// (preferences, replacement table, the current language's words), the last
// results, its flags and its worker.  The dialog carries the record's
// address as its user value; a record reached from the window is trusted
// only when it starts with its signature.  The functions below are the
// window's operations, one unit per concern: layout (main_window_layout),
// events and states (main_window_events), settings and display
// (main_window_settings), languages (language_controls), the conversion
// (main_window_conversion), navigation (navigation), the map (book_map_file).
// Window's thread only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "conversion/book_job.h"
#include "conversion/preview.h"
#include "settings/language_file.h"
#include "settings/preferences.h"
#include "settings/replacement_table.h"
#include "settings/settings_locations.h"
#include "win32/conversion_worker.h"
#include "win32/editors/editors.h"
#include "window_core/book_request.h"
#include "window_core/language_edits.h"
#include "window_core/preview_search.h"
#include "window_core/window_texts.h"

namespace tw::win32 {

inline constexpr std::uint32_t kMainWindowSignature = 0x54574D57;  // "TWMW"
inline constexpr int kClientWidth = 658;
inline constexpr int kClientHeight = 376;
// The pause after a conversion, before its results are taken.
inline constexpr UINT_PTR kDonePauseTimer = 1;

struct WindowEnvironment {
  SettingsLocations locations;
  std::wstring currentFolder;  // the open-file dialog's first folder
  std::wstring webAddress;
  JobOptions job = WindowJobOptions();
  UINT donePauseMs = kWindowDonePauseMs;  // before the results are taken
};

// The environment of the running program.
WindowEnvironment ProgramEnvironment();

struct MainWindow {
  std::uint32_t signature = kMainWindowSignature;
  HWND hwnd = nullptr;
  WindowEnvironment env;

  Preferences prefs;
  ReplacementTable table;
  bool tableUnreadable = false;
  std::vector<LeftOutPair> tableLeftOut;
  LanguagePack pack;

  // The last results shown.
  std::string cppText;
  std::string ldvBytes;
  std::vector<std::int64_t> toc;
  Preview preview;
  unsigned previewsAsked = 0;  // a late rebuild of an older preview is dropped

  LanguageEdits edits;        // the five word boxes' unsaved edits
  EditableGrid grid;          // ID_REPLACE_GRID's, for the window's whole life
  bool closing = false;
  bool tocColumns = false;    // the two columns of the table of contents exist
  bool gridColumns = false;   // the two columns of the replacement grid exist
  HWND savedFocus = nullptr;
  HWND summaryBox = nullptr;
  HACCEL accelerators = nullptr;
  HFONT resultFont = nullptr;
  HBRUSH whiteBrush = nullptr, previewBrush = nullptr;
  bool inputShown = false;    // ID_INPUT_PATH is black on white from now on

  ConversionWorker worker;
  std::string runningBookCode;
  bool mapRunning = false;
  std::vector<BoxLines> startupWarnings;  // told once the window is drawn
};

// The record of a main window, or null when the window carries none.
MainWindow* WindowRecord(HWND window);

// The dialog template of the main window and its event handler.
std::vector<WORD> MainWindowTemplate();
INT_PTR CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Layout.
void BuildControls(MainWindow& w);
HWND Control(const MainWindow& w, int id);
void FillLanguageList(MainWindow& w);

// Settings and display.
void LoadSettings(MainWindow& w);
void SaveSettings(MainWindow& w);
void RefreshWindow(MainWindow& w);
void CollectWindowSettings(MainWindow& w);
ConversionRequest BookRequest(const MainWindow& w);
void OnEmptyLinesChanged(MainWindow& w);
void OnPreviewReady(MainWindow& w, unsigned asked, Preview* built);
void ShowConversionPreview(MainWindow& w, Preview preview);

// Languages.
void SelectLanguageInList(MainWindow& w, const std::string& code);
std::string SelectedLanguage(const MainWindow& w);
void ShowLanguagePack(MainWindow& w);
void MarkLanguageChanged(MainWindow& w);
void SaveLanguageChanges(MainWindow& w);
int ConfirmLanguageChanges(MainWindow& w);  // 2 when the user cancels, else 1
void SwitchLanguage(MainWindow& w, const std::string& selected);

// The conversion.
void EnterProcessingState(MainWindow& w);
void EnterReadyState(MainWindow& w);
void StartConversion(MainWindow& w);
void OnConversionStatus(MainWindow& w);
void OnConversionDone(MainWindow& w);
void TakeConversionResults(MainWindow& w);
void AbandonConversion(MainWindow& w);

// Navigation.
void GoToPreviewPosition(MainWindow& w, std::size_t position);
void JumpToMarker(MainWindow& w, std::string_view mark, SearchDirection direction);
void OnTocActivated(MainWindow& w, int row);

// The book's map.
void WriteBookMap(MainWindow& w);
void OnBookMapDone(MainWindow& w, LPARAM result);

}  // namespace tw::win32
