// The main window's behaviour: start-up, the commands and notifications of
// its controls, the worker's messages, the colours of its controls and the
// closing sequence.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "conversion/marks.h"
#include "settings/language_selection.h"
#include "text/files.h"
#include "win32/control_ids.h"
#include "win32/desktop.h"
#include "win32/editor_services.h"
#include "win32/main_window.h"
#include "win32/message_boxes.h"
#include "win32/tooltips.h"
#include "win32/wide_text.h"
#include "win32/window_placement.h"

#ifndef TALEWRIGHT_SITE_URL
#define TALEWRIGHT_SITE_URL "https://talewright.example.org/"
#endif

namespace tw::win {
namespace {

std::string PlacementPath(const MainWindow& w) { return PlacementFilePath(w.env.locations); }

// A start-up problem is told once the window is drawn, and ends the window.
void ReportStartupProblem(MainWindow& w, const std::wstring& text) {
  MSG pending;
  if (::PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&pending);
    ::DispatchMessageW(&pending);
  } else {
    ::Sleep(100);
  }
  ::UpdateWindow(w.hwnd);
  CentredMessageBox(w.hwnd, text, kCaption, MB_ICONERROR | MB_OK);
  ::DestroyWindow(w.hwnd);
}

std::wstring MissingLanguageText(const MainWindow& w) {
  return JoinLines({L"Fatal error - Talewright misses", L"its language files :",
                    WideFromUtf8(w.env.locations.baseName) + L"_*.ini", L"", L"Please reinstall program from",
                    w.env.webAddress});
}

std::wstring SettingsFolderText(const MainWindow& w) {
  return JoinLines({L"Talewright doesn't have the rights to", L"write in its settings folder...",
                    WideFromUtf8(w.env.locations.settingsFolder), L"", L"Please give it the right to write there,",
                    L"or set TEMP to a folder that it can write in."});
}

void SetTooltips(MainWindow& w) {
  const std::wstring image = WideFromUtf8(kPreviewImage);
  SetTooltip(Control(w, ID_GOTO_PREV), L"Previous \">\" Turn to");
  SetTooltip(Control(w, ID_GOTO_NEXT), L"Next \">\" Turn to");
  SetTooltip(Control(w, ID_FIGHT_PREV), L"Previous \"^\" Fight");
  SetTooltip(Control(w, ID_FIGHT_NEXT), L"Next \"^\" Fight");
  SetTooltip(Control(w, ID_LUCK_PREV), L"Previous \"<\" Test your Luck");
  SetTooltip(Control(w, ID_LUCK_NEXT), L"Next \"<\" Test your Luck");
  SetTooltip(Control(w, ID_IMAGE_PREV), L"Previous " + image);
  SetTooltip(Control(w, ID_IMAGE_NEXT), L"Next " + image);
  if (!w.prefs.input.empty()) SetTooltip(Control(w, ID_INPUT_PATH), WideFromUtf8(w.prefs.input));
  if (!w.cppText.empty()) {
    SetTooltip(Control(w, ID_CODE_BOX),
               L"This is the C++ code : use Ctl+A - Ctl+C to copy it, then paste it with Ctl+V in your Arduino sketch");
  }
  if (w.toc.size() > 1) {
    SetTooltip(Control(w, ID_TOC_BOX),
               L"This is the table-of-content, double-click a paragraph number to navigate in the book -->");
  }
  if (!w.ldvBytes.empty()) {
    SetTooltip(Control(w, ID_PREVIEW_BOX),
               L"This is the output LDV, as rendered on your Gamebuino (with the '>^<' markers apparent)");
  }
}

void Initialise(MainWindow& w) {
  BuildControls(w);
  RestoreWindowPlacement(w.hwnd, PlacementPath(w));
  // No limit on the text of the hidden raw-text box and of the preview.
  ::SendMessageW(Control(w, ID_RAW_TEXT), EM_SETLIMITTEXT, 0, 0);
  ::SendMessageW(Control(w, ID_PREVIEW_BOX), EM_SETLIMITTEXT, 0, 0);
  AttachReplaceGrid(w.hwnd, ID_REPLACE_GRID);
  HWND grid = Control(w, ID_REPLACE_GRID);
  ListView_SetExtendedListViewStyleEx(grid, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES,
                                      LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  ListView_SetExtendedListViewStyleEx(Control(w, ID_TOC_BOX), LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  LoadSettings(w);
  RefreshWindow(w);

  if (!LanguageFileExists(w.env.locations, w.prefs.language)) {
    ::PostMessageW(w.hwnd, MSG_NO_LANGUAGE_FILES, 0, 0);
    return;
  }
  ACCEL keys[] = {{FCONTROL | FVIRTKEY, 'A', CMD_SELECT_ALL}, {FCONTROL | FVIRTKEY, 'M', CMD_MAP}};
  w.accelerators = ::CreateAcceleratorTableW(keys, 2);
  SetTooltips(w);
  ::SetFocus(Control(w, ID_BOOK_CODE));

  // The settings are saved at the close: a folder that cannot take them is
  // said now, before the user's work would be lost.  The current folder is
  // not written to, so it is not tested.
  EnsureFolder(w.env.locations.settingsFolder);
  if (!FolderWritable(w.env.locations.settingsFolder)) ::PostMessageW(w.hwnd, MSG_NO_WRITE_RIGHTS, 0, 0);
}

void ChooseRawGamebookFile(MainWindow& w) {
  const std::wstring path = ChooseRawGamebook(w.hwnd, w.env.currentFolder);
  if (path.empty()) return;
  w.prefs.input = Utf8FromWide(path);
  RefreshWindow(w);
  SetTooltip(Control(w, ID_INPUT_PATH), path);
}

void EditInGameStrings(MainWindow& w) {
  if (ConfirmLanguageChanges(w) == 2) return;
  std::string path = LanguageFileToWrite(w.env.locations, w.prefs.language);
  if (path.empty()) path = LanguageFileToRead(w.env.locations, w.prefs.language);
  if (!OpenInTextEditor(WideFromUtf8(path))) {
    CentredMessageBox(w.hwnd, JoinLines({L"Talewright could not open a text editor on", WideFromUtf8(path)}), kCaption,
                      MB_ICONWARNING | MB_OK);
  }
}

void OpenWebAddress(MainWindow& w) {
  if (!OpenWithShell(w.hwnd, w.env.webAddress)) {
    CentredMessageBox(w.hwnd, JoinLines({L"Talewright could not open the web address", w.env.webAddress}), kCaption,
                      MB_ICONWARNING | MB_OK);
  }
}

int FirstSelectedRow(HWND list) {
  return static_cast<int>(::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

struct MarkButton {
  int id;
  std::string_view mark;
  bool next;
};

const std::string_view kGoto(&kGotoMark, 1), kFight(&kFightMark, 1), kLuck(&kLuckMark, 1);
const MarkButton kMarkButtons[] = {
    {ID_GOTO_PREV, kGoto, false},  {ID_GOTO_NEXT, kGoto, true},  {ID_FIGHT_PREV, kFight, false},
    {ID_FIGHT_NEXT, kFight, true}, {ID_LUCK_PREV, kLuck, false}, {ID_LUCK_NEXT, kLuck, true},
    {ID_IMAGE_PREV, kPreviewImage, false}, {ID_IMAGE_NEXT, kPreviewImage, true},
};

void OnCommand(MainWindow& w, int id, int code) {
  const bool click = code == BN_CLICKED, clickOrCommand = code == 0 || code == 1;
  switch (id) {
    case IDOK: {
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
      if (code == EN_CHANGE) MarkLanguageChanged(w);
      return;
    case ID_CREATE:
      if (clickOrCommand) StartConversion(w);
      return;
    case ID_EDIT_STRINGS:
      if (clickOrCommand) EditInGameStrings(w);
      return;
    case ID_LANGUAGE:
      if (code == CBN_SELCHANGE) SwitchLanguage(w, SelectedLanguage(w));
      return;
    case ID_SAVE_LANGUAGE:
      if (clickOrCommand) SaveLanguageChanges(w);
      return;
    case ID_BROWSE:
      if (clickOrCommand) ChooseRawGamebookFile(w);
      return;
    case ID_HELP:
      if (click) ShowHelpWindow(w.hwnd, w.env.locations);
      return;
    case ID_EMPTY_LINES_BUDDY:
      if (code == EN_CHANGE) OnEmptyLinesChanged(w);
      return;
    case CMD_SELECT_ALL: {
      HWND code = Control(w, ID_CODE_BOX);
      if (::GetFocus() == code) ::SendMessageW(code, EM_SETSEL, 0, -1);
      return;
    }
    case CMD_MAP:
      WriteBookMap(w);
      return;
    default:
      break;
  }
  for (const MarkButton& b : kMarkButtons) {
    if (b.id == id && click) JumpToMarker(w, std::string(b.mark), b.next);
  }
}

// The colours of the table: WM_CTLCOLORSTATIC and WM_CTLCOLOREDIT.
INT_PTR ControlColours(MainWindow& w, HDC dc, HWND control) {
  auto label = [dc](COLORREF text) {
    ::SetTextColor(dc, text);
    ::SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<INT_PTR>(::GetSysColorBrush(COLOR_BTNFACE));
  };
  auto box = [dc](COLORREF text, COLORREF background, HBRUSH brush) {
    ::SetTextColor(dc, text);
    ::SetBkColor(dc, background);
    return reinterpret_cast<INT_PTR>(brush);
  };
  if (control == Control(w, ID_LINK)) return label(RGB(0, 0, 255));
  if (control == Control(w, ID_DIRTY_MARK)) return label(RGB(255, 0, 0));
  if (control == Control(w, ID_INPUT_PATH)) {
    if (!w.inputShown) return label(RGB(0, 0, 0));
    return box(RGB(0, 0, 0), RGB(255, 255, 255), w.whiteBrush);
  }
  if (control == Control(w, ID_CODE_BOX)) return box(RGB(106, 154, 255), RGB(255, 255, 255), w.whiteBrush);
  if (control == Control(w, ID_PREVIEW_BOX)) return box(RGB(72, 72, 85), RGB(218, 255, 170), w.previewBrush);
  return FALSE;
}

void OnDestroy(MainWindow& w) {
  w.closing = true;
  AbandonConversion(w);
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
    if (n < exe.size()) {
      exe.resize(n);
      break;
    }
    exe.resize(exe.size() * 2);
  }
  env.locations = LocationsFromEnvironment(Utf8FromWide(exe));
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
    record->hwnd = window;
    ::SetWindowLongPtrW(window, DWLP_USER, lParam);
    Initialise(*record);
    return FALSE;  // the focus was set
  }
  MainWindow* w = WindowRecord(window);
  if (w == nullptr) return FALSE;
  if (message == WM_SYSCOMMAND) SaveWindowPlacement(window, PlacementPath(*w));
  INT_PTR result = 0;
  if (GridHandleMessage(window, message, wParam, lParam, result)) {
    ::SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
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
        if (item->iItem >= 0 && item->iSubItem == 0) OnTocActivated(*w, item->iItem);
      }
      return FALSE;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
      return ControlColours(*w, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_SETCURSOR:
      if (::GetDlgCtrlID(reinterpret_cast<HWND>(wParam)) == ID_LINK) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        ::SetWindowLongPtrW(window, DWLP_MSGRESULT, TRUE);
        return TRUE;
      }
      return FALSE;
    case WM_NCACTIVATE:
      if (wParam == 0) {
        w->savedFocus = ::GetFocus();
      } else if (w->savedFocus != nullptr) {
        ::SetFocus(w->savedFocus);
        w->savedFocus = nullptr;
      }
      return FALSE;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE && ConfirmLanguageChanges(*w) == 2) {
        ::SetWindowLongPtrW(window, DWLP_MSGRESULT, 0);
        return TRUE;  // the close is refused
      }
      return FALSE;
    case WM_CLOSE:
      ::DestroyWindow(window);
      return TRUE;
    case WM_TIMER:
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
      ReportStartupProblem(*w, MissingLanguageText(*w));
      return TRUE;
    case MSG_NO_WRITE_RIGHTS:
      ReportStartupProblem(*w, SettingsFolderText(*w));
      return TRUE;
    case WM_DESTROY:
      OnDestroy(*w);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace tw::win
