// The main window's behaviour: start-up, the commands and notifications of
// its controls, the worker's messages, the colours of its controls and the
// closing sequence.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <utility>

#include "settings/language_selection.h"
#include "text/files.h"
#include "win32/control_ids.h"
#include "win32/desktop.h"
#include "win32/main_window.h"
#include "win32/message_boxes.h"
#include "win32/tooltips.h"
#include "win32/editors/wide_text.h"
#include "win32/window_placement.h"
#include "text/outside_book.h"
#include "window_core/settings_write_test.h"
#include "window_core/window_texts.h"

#ifndef TALEWRIGHT_SITE_URL
// Used only when the build does not define an address of its own.
#define TALEWRIGHT_SITE_URL "https://talewright.example.org/"
#endif

namespace tw::win32 {
namespace {

std::string PlacementPath(const MainWindow& w) { return PlacementFilePath(w.env.locations); }

// A start-up problem is told once the window is drawn, and ends the window.
void ReportStartupProblem(MainWindow& w, const BoxLines& lines) {
  // Handles at most one waiting message, or waits a tenth of a second, and then has the window
  // painted, so that the box appears over a drawn window.
  MSG pending;
  if (::PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&pending);
    ::DispatchMessageW(&pending);
  } else {
    ::Sleep(100);
  }
  ::UpdateWindow(w.hwnd);
  // Blocks until the box is answered. DestroyWindow then leads to OnDestroy, which ends the
  // message loop, without the question about edited words that SC_CLOSE asks.
  ProgramBox(w.hwnd, lines, MB_ICONERROR | MB_OK);
  ::DestroyWindow(w.hwnd);
}

void SetTooltips(MainWindow& w) {
  for (const MarkButton& button : MarkButtons()) {
    SetTooltip(Control(w, static_cast<int>(button.id)), WideFromUtf8(NavigationTooltip(button.id)));
  }
  // From here on a control gets its tooltip only if it has something to show; a table of contents
  // needs at least two entries.
  if (!w.prefs.input.empty()) SetTooltip(Control(w, ID_INPUT_PATH), WideFromUtf8(w.prefs.input));
  if (!w.cppText.empty()) SetTooltip(Control(w, ID_CODE_BOX), WideFromUtf8(CodeBoxTooltip()));
  if (w.toc.size() > 1) SetTooltip(Control(w, ID_TOC_BOX), WideFromUtf8(TocBoxTooltip()));
  if (!w.ldvBytes.empty()) SetTooltip(Control(w, ID_PREVIEW_BOX), WideFromUtf8(PreviewBoxTooltip()));
}

// Start-up warnings about the replacement table file, once the window is drawn.
void WarnAboutTableFile(MainWindow& w) {
  const std::string path = ReplacementTableFilePath(w.env.locations);
  if (w.tableUnreadable) w.startupWarnings.push_back(ReplacementTableUnreadableBox(path));
  if (!w.tableLeftOut.empty()) {
    std::vector<LeftOutPairText> pairs;
    for (const LeftOutPair& p : w.tableLeftOut) {
      pairs.push_back({p.number, p.search, p.replacement, OutsideBookMessage(p.missing)});
    }
    w.startupWarnings.push_back(LeftOutPairsBox(path, pairs));
  }
  // Looks at the whole list, so warnings put there earlier are told by the same single message.
  if (!w.startupWarnings.empty()) ::PostMessageW(w.hwnd, MSG_STARTUP_PROBLEM, 0, 0);
}

// Every move and row change allowed, every notification ignored.
std::int32_t ReplaceGridEvents(HWND, std::int32_t, std::int32_t event, std::int32_t, std::int32_t) {
  return event == GRID_QUERY_MOVE || event == GRID_QUERY_ROW_CHANGE ? 1 : 0;
}

// Runs inside WM_INITDIALOG, before the window is shown. The controls come first because the later
// steps look them up by id; the settings are loaded before RefreshWindow displays them. Problems
// are posted as messages, not told here, so that they are handled once the message loop runs.
void Initialise(MainWindow& w) {
  BuildControls(w);
  RestoreWindowPlacement(w.hwnd, PlacementPath(w));
  // No limit on the text of the hidden raw-text box and of the preview.
  ::SendMessageW(Control(w, ID_RAW_TEXT), EM_SETLIMITTEXT, 0, 0);
  ::SendMessageW(Control(w, ID_PREVIEW_BOX), EM_SETLIMITTEXT, 0, 0);
  AttachGrid(w.grid, w.hwnd, ID_REPLACE_GRID, ReplaceGridEvents);
  HWND grid = Control(w, ID_REPLACE_GRID);
  ListView_SetExtendedListViewStyleEx(grid, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES,
                                      LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  ListView_SetExtendedListViewStyleEx(Control(w, ID_TOC_BOX), LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  LoadSettings(w);
  RefreshWindow(w);

  if (!LanguageFileExists(w.env.locations, w.prefs.language)) {
    ::PostMessageW(w.hwnd, MSG_NO_LANGUAGE_FILES, 0, 0);
    // The posted message will end the window, so accelerators and tooltips are not set up; the
    // message loop copes with a null accelerator table.
    return;
  }
  // The message loop tries these keys before the dialog manager and the focused control see them.
  // OnDestroy frees the table.
  ACCEL keys[] = {{FCONTROL | FVIRTKEY, 'A', CMD_SELECT_ALL}, {FCONTROL | FVIRTKEY, 'M', CMD_MAP}};
  w.accelerators = ::CreateAcceleratorTableW(keys, 2);
  SetTooltips(w);
  ::SetFocus(Control(w, ID_BOOK_CODE));

  // The settings are saved at the close: a folder that cannot take them is
  // said now, before the user's work would be lost.  The current folder is
  // not written to, so it is not tested.
  if (!PassesWriteTest(w.env.locations.settingsFolder)) {
    ::PostMessageW(w.hwnd, MSG_NO_WRITE_RIGHTS, 0, 0);
    // The window is about to end, so the warnings about the replacement table are left untold.
    return;
  }
  WarnAboutTableFile(w);
}

void ChooseRawGamebookFile(MainWindow& w) {
  const std::wstring path = ChooseRawGamebook(w.hwnd, w.env.currentFolder);
  // An empty path means that no file was chosen; the settings and the window then stay as they
  // are.
  if (path.empty()) return;
  // RefreshWindow puts every setting back into its control: what the user
  // typed since the settings were last taken would be lost.
  CollectWindowSettings(w);
  w.prefs.input = Utf8FromWide(path);
  RefreshWindow(w);
  SetTooltip(Control(w, ID_INPUT_PATH), path);
}

void EditInGameStrings(MainWindow& w) {
  // Edited words are settled first, since the editor opens the file on disk and would not show
  // what is only in the window.
  if (ConfirmLanguageChanges(w) == 2) return;
  std::string path = LanguageFileToWrite(w.env.locations, w.prefs.language);
  // With no file to write to, the one the words are read from is opened instead.
  if (path.empty()) path = LanguageFileToRead(w.env.locations, w.prefs.language);
  if (!OpenInTextEditor(WideFromUtf8(path))) {
    ProgramBox(w.hwnd, TextEditorFailedBox(path), MB_ICONWARNING | MB_OK);
  }
}

void OpenWebAddress(MainWindow& w) {
  if (!OpenWithShell(w.hwnd, w.env.webAddress)) {
    ProgramBox(w.hwnd, WebAddressFailedBox(Utf8FromWide(w.env.webAddress)), MB_ICONWARNING | MB_OK);
  }
}

int FirstSelectedRow(HWND list) {
  // Starting from -1 makes the search include row 0. The result is -1 when no row is selected.
  return static_cast<int>(::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void OnCommand(MainWindow& w, int id, int code) {
  // The code is 0 for a button click or a menu command and 1 for an accelerator. Other
  // notifications of the same control, such as focus changes, carry other values and must not
  // start an action.
  const bool click = code == BN_CLICKED, clickOrCommand = code == 0 || code == 1;
  switch (id) {
    case IDOK: {
      // The dialog manager turns Enter into IDOK. It opens the selected entry only while the table
      // of contents has the focus, and does nothing elsewhere.
      HWND toc = Control(w, ID_TOC_BOX);
      if (::GetFocus() == toc && FirstSelectedRow(toc) >= 0) OnTocActivated(w, FirstSelectedRow(toc));
      return;  // the window never closes on Enter
    }
    case ID_LINK:
      if (click) OpenWebAddress(w);
      return;
    case ID_SKILL_WORD:
    case ID_STAMINA_WORD:
    case ID_LUCK_WORD:
    case ID_DELIMITERS:
    case ID_LUCK_PHRASE:
      // Also arrives when ShowLanguagePack fills the boxes; w.edits.filling marks that case.
      if (code == EN_CHANGE) MarkLanguageChanged(w);
      return;
    case ID_CREATE:
      if (clickOrCommand) StartConversion(w);
      return;
    case ID_EDIT_STRINGS:
      if (clickOrCommand) EditInGameStrings(w);
      return;
    case ID_LANGUAGE:
      // At this point the list holds the new choice while w.prefs.language still holds the old
      // one; SwitchLanguage relies on that difference.
      if (code == CBN_SELCHANGE) SwitchLanguage(w, SelectedLanguage(w));
      return;
    case ID_SAVE_LANGUAGE:
      if (clickOrCommand) SaveLanguageChanges(w);
      return;
    case ID_BROWSE:
      if (clickOrCommand) ChooseRawGamebookFile(w);
      return;
    case ID_HELP:
      if (click) ShowHelp(w.hwnd, w.env.locations.baseName);
      return;
    case ID_EMPTY_LINES_BUDDY:
      if (code == EN_CHANGE) OnEmptyLinesChanged(w);
      return;
    case CMD_SELECT_ALL: {
      HWND code = Control(w, ID_CODE_BOX);
      // The accelerator fires whichever control has the focus, so the key acts only when the code
      // box has it.
      if (::GetFocus() == code) ::SendMessageW(code, EM_SETSEL, 0, -1);
      return;
    }
    case CMD_MAP:
      WriteBookMap(w);
      return;
    default:
      break;
  }
  // The cases above return, so only ids without a case of their own get here. An id that belongs
  // to no mark button is ignored.
  for (const MarkButton& b : MarkButtons()) {
    if (static_cast<int>(b.id) == id && click) JumpToMarker(w, b.mark, b.direction);
  }
}

// The colours of the table: WM_CTLCOLORSTATIC and WM_CTLCOLOREDIT.
INT_PTR ControlColours(MainWindow& w, HDC dc, HWND control) {
  // Draws the text without a background of its own, over the dialog's face colour. The brush
  // belongs to the system and must not be deleted.
  auto label = [dc](COLORREF text) {
    ::SetTextColor(dc, text);
    ::SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<INT_PTR>(::GetSysColorBrush(COLOR_BTNFACE));
  };
  // The background colour fills the cells behind the letters and the brush fills the rest of the
  // box, so the two have to match. The brushes are the record's; wWinMain deletes them after the
  // window is gone.
  auto box = [dc](COLORREF text, COLORREF background, HBRUSH brush) {
    ::SetTextColor(dc, text);
    ::SetBkColor(dc, background);
    return reinterpret_cast<INT_PTR>(brush);
  };
  if (control == Control(w, ID_LINK)) return label(RGB(0, 0, 255));
  if (control == Control(w, ID_DIRTY_MARK)) return label(RGB(255, 0, 0));
  if (control == Control(w, ID_INPUT_PATH)) {
    // Looks like a plain label until inputShown is set, then like a white box.
    if (!w.inputShown) return label(RGB(0, 0, 0));
    return box(RGB(0, 0, 0), RGB(255, 255, 255), w.whiteBrush);
  }
  if (control == Control(w, ID_CODE_BOX)) return box(RGB(106, 154, 255), RGB(255, 255, 255), w.whiteBrush);
  if (control == Control(w, ID_PREVIEW_BOX)) return box(RGB(72, 72, 85), RGB(218, 255, 170), w.previewBrush);
  // FALSE leaves the control its default colours.
  return FALSE;
}

// WM_DESTROY reaches the window while its child controls still exist, so their contents can still
// be collected here. Collecting has to come before saving, which writes the record.
void OnDestroy(MainWindow& w) {
  // Set first, so that TakeConversionResults returns early if it is still called.
  w.closing = true;
  AbandonConversion(w);
  // A minimised window has no useful position to record. The placement saved at the WM_SYSCOMMAND
  // that minimised it is kept instead.
  if (!::IsIconic(w.hwnd)) SaveWindowPlacement(w.hwnd, PlacementPath(w));
  CollectWindowSettings(w);
  SaveSettings(w);
  if (w.accelerators != nullptr) ::DestroyAcceleratorTable(w.accelerators);
  w.accelerators = nullptr;
  ::PostQuitMessage(0);
}

}  // namespace

WindowEnvironment ProgramEnvironment() {
  WindowEnvironment env;
  std::wstring exe(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
    // A path that does not fit is cut and the return value equals the buffer size, so the buffer
    // doubles, from 260 to 520 and so on, until the result is shorter. A failure returns 0 and
    // ends the loop with an empty path.
    if (n < exe.size()) {
      exe.resize(n);
      break;
    }
    exe.resize(exe.size() * 2);
  }
  env.locations = LocationsFromEnvironment(Utf8FromWide(exe));
  // The first call returns the size with the terminating null, the second the length without it:
  // for C:\Books 9, then 8.
  std::wstring folder(::GetCurrentDirectoryW(0, nullptr), L'\0');
  folder.resize(::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
  env.currentFolder = folder;
  env.webAddress = WideFromUtf8(TALEWRIGHT_SITE_URL);
  return env;
}

MainWindow* WindowRecord(HWND window) {
  auto* record = reinterpret_cast<MainWindow*>(::GetWindowLongPtrW(window, DWLP_USER));
  return record != nullptr && record->signature == kMainWindowSignature ? record : nullptr;
}

INT_PTR CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* record = reinterpret_cast<MainWindow*>(lParam);
    // Both the handle and the user value are set before Initialise, which uses the handle and
    // causes messages that need the record.
    record->hwnd = window;
    ::SetWindowLongPtrW(window, DWLP_USER, lParam);
    Initialise(*record);
    return FALSE;  // the focus was set
  }
  MainWindow* w = WindowRecord(window);
  // Messages sent before WM_INITDIALOG find no record yet and get the default handling.
  if (w == nullptr) return FALSE;
  // Saved before the command takes effect, while a window about to be minimised still has its
  // normal position.
  if (message == WM_SYSCOMMAND) SaveWindowPlacement(window, PlacementPath(*w));
  // The grid sees each message before the switch does. A dialog procedure returns only whether it
  // handled a message, so the actual result goes through DWLP_MSGRESULT.
  const NotifyOutcome grid = GridHandleNotify(window, message, wParam, lParam);
  if (grid.handled) {
    ::SetWindowLongPtrW(window, DWLP_MSGRESULT, grid.result);
    return TRUE;
  }
  switch (message) {
    case WM_COMMAND:
      OnCommand(*w, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->idFrom == ID_TOC_BOX && header->code == NM_DBLCLK) {
        const auto* item = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
        // A double click below the last row gives item -1; clicks in the second column are
        // ignored.
        if (item->iItem >= 0 && item->iSubItem == 0) OnTocActivated(*w, item->iItem);
      }
      return FALSE;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
      return ControlColours(*w, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_SETCURSOR:
      // The hand appears over the link only. The TRUE stored as the result stops Windows from
      // setting the usual cursor afterwards.
      if (::GetDlgCtrlID(reinterpret_cast<HWND>(wParam)) == ID_LINK) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        ::SetWindowLongPtrW(window, DWLP_MSGRESULT, TRUE);
        return TRUE;
      }
      return FALSE;
    case WM_NCACTIVATE:
      // Remembers the focused control when the window loses activation and gives it the focus
      // again on return. FALSE lets Windows go on to draw the title bar.
      if (wParam == 0) {
        w->savedFocus = ::GetFocus();
      } else if (w->savedFocus != nullptr) {
        ::SetFocus(w->savedFocus);
        w->savedFocus = nullptr;
      }
      return FALSE;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of the command itself, so they are masked off: 0xF063
      // becomes 0xF060, which is SC_CLOSE. The question is asked for this command only, while the
      // window can still stay open.
      if ((wParam & 0xFFF0) == SC_CLOSE && ConfirmLanguageChanges(*w) == 2) {
        ::SetWindowLongPtrW(window, DWLP_MSGRESULT, 0);
        return TRUE;  // the close is refused
      }
      return FALSE;
    case WM_CLOSE:
      ::DestroyWindow(window);
      return TRUE;
    case WM_TIMER:
      // The pause set by OnConversionDone is over; TakeConversionResults stops the timer, which
      // would otherwise fire again.
      if (wParam == kDonePauseTimer) TakeConversionResults(*w);
      return TRUE;
    case MSG_STATUS:
      OnConversionStatus(*w);
      return TRUE;
    case MSG_CONVERSION_DONE:
      OnConversionDone(*w);
      return TRUE;
    case MSG_PREVIEW_READY:
      OnPreviewReady(*w, static_cast<unsigned>(wParam), reinterpret_cast<Preview*>(lParam));
      return TRUE;
    case MSG_MAP_DONE:
      OnBookMapDone(*w, lParam);
      return TRUE;
    case MSG_NO_LANGUAGE_FILES:
      ReportStartupProblem(*w, MissingLanguageFilesBox(w->env.locations.baseName, Utf8FromWide(w->env.webAddress)));
      return TRUE;
    case MSG_NO_WRITE_RIGHTS:
      ReportStartupProblem(*w, SettingsFolderNotWritableBox(w->env.locations.settingsFolder));
      return TRUE;
    case MSG_STARTUP_PROBLEM:
      // The list is emptied before the first box opens. A box runs its own message loop, so a
      // second such message arriving meanwhile finds nothing to repeat.
      for (const BoxLines& lines : std::exchange(w->startupWarnings, {})) ProgramBox(window, lines, MB_ICONWARNING | MB_OK);
      return TRUE;
    case WM_DESTROY:
      OnDestroy(*w);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace tw::win32
