// The window's settings: loaded at start-up, shown in the controls, collected
// back from them and saved at the end; and the display of the last results.
#include <windows.h>
#include <commctrl.h>
#include <process.h>

#include <memory>

#include "settings/language_selection.h"
#include "text/files.h"
#include "text/text.h"
#include "win32/control_ids.h"
#include "win32/main_window.h"
#include "window_core/book_request.h"
#include "win32/message_boxes.h"
#include "window_core/toc_navigation.h"
#include "window_core/window_texts.h"
#include "win32/editors/wide_text.h"

namespace tw::win32 {
namespace {

// The buffer has one place more than the reported length, for the terminating zero, and is then
// cut to the count really copied. For DF01 the length is 4, the buffer 5 and the result 4
// characters. An empty control gives an empty string.
std::wstring ControlText(HWND control) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::string ProgramTextOf(const MainWindow& w, int id) { return ProgramTextFromWide(ControlText(Control(w, id))); }

void SetText(const MainWindow& w, int id, std::string_view programText) {
  ::SetWindowTextW(Control(w, id), WideFromProgramText(programText).c_str());
}

// The cast drops const because the structure is also used for reading columns back; inserting one
// does not write through the pointer.
void AddColumn(HWND list, int index, int width, const wchar_t* header) {
  LVCOLUMNW column{};
  column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
  column.fmt = LVCFMT_LEFT;
  column.cx = width;
  column.pszText = const_cast<wchar_t*>(header);
  ::SendMessageW(list, LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&column));
}

// Inserts the row with its first cell, then sets the second. The list view keeps its own copies,
// so callers may pass temporary strings.
void AddRow(HWND list, int row, const std::wstring& first, const std::wstring& second) {
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.pszText = const_cast<wchar_t*>(first.c_str());
  // The second cell goes to the index the control returned, which is the row's real place.
  const int at = static_cast<int>(::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  LVITEMW sub{};
  sub.iSubItem = 1;
  sub.pszText = const_cast<wchar_t*>(second.c_str());
  ::SendMessageW(list, LVM_SETITEMTEXTW, at, reinterpret_cast<LPARAM>(&sub));
}

// The flag is set before the text changes, so that any repaint this causes already uses the new
// colours.
void ShowInputPath(MainWindow& w) {
  w.inputShown = true;  // black on white from now on (WM_CTLCOLORSTATIC)
  HWND path = Control(w, ID_INPUT_PATH);
  ::SetWindowTextW(path, WideFromUtf8(w.prefs.input).c_str());
  ::InvalidateRect(path, nullptr, TRUE);
}

// Empties the list and fills it again with drawing switched off, which avoids a repaint for each
// row. Drawing must be switched on again on every path, so there is no early return.
void ShowTableOfContents(MainWindow& w) {
  HWND toc = Control(w, ID_TOC_BOX);
  ::SendMessageW(toc, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(toc, LVM_DELETEALLITEMS, 0, 0);
  // The last entry of w.toc gets no row: four entries give rows 0 to 2. With none or one the list
  // stays empty.
  if (w.toc.size() > 1) {
    // Deleting the items leaves the columns in place, so the flag keeps a second fill from adding
    // them again.
    if (!w.tocColumns) {
      AddColumn(toc, 0, 26, L"\u00a7");
      AddColumn(toc, 1, 50, L"@");
      w.tocColumns = true;
    }
    for (std::size_t i = 0; i + 1 < w.toc.size(); ++i) {
      AddRow(toc, static_cast<int>(i), WideFromUtf8(TocRowNumber(static_cast<std::int64_t>(i))),
             WideFromUtf8(NumberText(w.toc[i])));
    }
  }
  ::SendMessageW(toc, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(toc, nullptr, TRUE);
}

// All that the preview thread works from. The bytes and the table are copies, so the window can
// change its own while the thread runs.
struct PreviewBuild {
  HWND window;
  unsigned asked;
  std::string ldv;
  std::vector<std::int64_t> toc;
};

// Runs on the preview thread and owns its argument from the first line. It touches no MainWindow;
// the result goes back as a posted message.
unsigned __stdcall BuildPreviewApart(void* argument) {
  std::unique_ptr<PreviewBuild> build(static_cast<PreviewBuild*>(argument));
  auto preview = std::make_unique<Preview>(BuildPreview(build->ldv, build->toc));
  // If the message cannot be posted, for instance because the window is gone, the preview is freed
  // here. After a successful post the receiver may already have deleted it, so nothing but release
  // may follow: that forgets the pointer without looking at the object.
  if (::PostMessageW(build->window, MSG_PREVIEW_READY, build->asked, reinterpret_cast<LPARAM>(preview.get()))) {
    preview.release();  // the window's now
  }
  return 0;
}

void ShowPreviewText(MainWindow& w) {
  ::SetWindowTextW(Control(w, ID_PREVIEW_BOX), WideFromProgramText(w.preview.text).c_str());
}

// The preview of the restored book file is rebuilt on a thread of its own,
// so that a large book does not hold the window up at start-up; the box
// fills in when it is ready.
void ShowPreview(MainWindow& w) {
  // Each request takes a new number, which travels with the build. OnPreviewReady compares it with
  // the latest to recognise an outdated result.
  const unsigned asked = ++w.previewsAsked;
  auto* build = new PreviewBuild{w.hwnd, asked, w.ldvBytes, w.toc};
  // The handle is closed below as nobody waits for the thread; closing it does not stop the
  // thread.
  const std::uintptr_t thread = _beginthreadex(nullptr, 0, BuildPreviewApart, build, 0, nullptr);
  // A return of 0 means the thread never started and so never took over the build, which is why it
  // is deleted here.
  if (thread == 0) {
    delete build;
    w.preview = BuildPreview(w.ldvBytes, w.toc);  // no thread to be had: built here
    ShowPreviewText(w);
    return;
  }
  ::CloseHandle(reinterpret_cast<HANDLE>(thread));
}

// An empty table leaves an empty grid, and CollectWindowSettings then keeps w.table as it is.
void ShowReplacementTable(MainWindow& w) {
  CloseCellEditor(w.grid);  // its row is about to go
  HWND grid = Control(w, ID_REPLACE_GRID);
  ::SendMessageW(grid, LVM_DELETEALLITEMS, 0, 0);
  if (!w.gridColumns) {
    AddColumn(grid, 0, 56, L"");
    AddColumn(grid, 1, 56, L"");
    w.gridColumns = true;
  }
  int row = 0;
  for (const ReplacementPair& pair : w.table) {
    AddRow(grid, row++, WideFromProgramText(pair.search), WideFromProgramText(pair.replacement));
  }
}

}  // namespace

// Fills w and touches no control; RefreshWindow shows the result. The preferences must come first,
// since they name the language to load and are what the last results are restored from.
void LoadSettings(MainWindow& w) {
  const SettingsLocations& loc = w.env.locations;
  w.prefs = LoadPreferences(PreferencesFilePath(loc));
  LoadedReplacementTable loaded = LoadReplacementTableFile(ReplacementTableFilePath(loc));
  w.table = std::move(loaded.table);
  w.tableUnreadable = loaded.unreadable;
  w.tableLeftOut = std::move(loaded.leftOut);
  w.pack = LoadLanguagePack(LanguageFileToRead(loc, w.prefs.language));
  LastResults last = RestoreLastResults(w.prefs);
  w.cppText = std::move(last.cppText);
  w.ldvBytes = std::move(last.ldvBytes);
  w.toc = std::move(last.toc);
}

// Writes what is in w, not what is in the controls, so CollectWindowSettings has to run before it
// for typed changes to count. A failed step does not stop the next ones; their messages are
// gathered into one box at the end.
void SaveSettings(MainWindow& w) {
  const SettingsLocations& loc = w.env.locations;
  std::vector<std::string> failures;
  std::string error;
  EnsureFolder(loc.settingsFolder);
  if (!SavePreferences(PreferencesFilePath(loc), w.prefs, &error)) failures.push_back(error);
  if (!SaveReplacementTable(ReplacementTableFilePath(loc), w.table, &error)) failures.push_back(error);
  // Words equal to the file's are not written again: an installed program
  // would otherwise copy its language file for the user at every close.
  if (!IsBlankLanguageCode(w.prefs.language)) {
    const std::string file = LanguageFileToRead(loc, w.prefs.language);
    // The file is loaded again for the comparison, and only if it exists; a missing file counts as
    // different and leads to a save.
    const bool same = FileExists(file) && LoadLanguagePack(file) == w.pack;
    if (!same && !SaveLanguageWords(loc, w.prefs.language, w.pack, &error)) failures.push_back(error);
  }
  if (!failures.empty()) ProgramBox(w.hwnd, SettingsNotSavedBox(failures), MB_ICONWARNING | MB_OK);
}

// Needs the controls from BuildControls and the data from LoadSettings. The button that creates
// the book starts disabled and is enabled here when an input path is known.
void RefreshWindow(MainWindow& w) {
  if (!w.prefs.input.empty()) {
    ShowInputPath(w);
    ::EnableWindow(Control(w, ID_CREATE), TRUE);
  }
  if (!w.cppText.empty()) SetText(w, ID_CODE_BOX, w.cppText);
  ShowTableOfContents(w);
  if (!w.ldvBytes.empty()) ShowPreview(w);
  SetText(w, ID_BOOK_CODE, w.prefs.output);
  SetText(w, ID_LONG_TITLE, w.prefs.title);
  SelectLanguageInList(w, w.prefs.language);
  ShowLanguagePack(w);
  ShowReplacementTable(w);
  ::CheckDlgButton(w.hwnd, ID_LIGATURES, w.prefs.ligatures != 0 ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(w.hwnd, ID_ACCENTS, w.prefs.accents != 0 ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(w.hwnd, ID_TABS, w.prefs.tabs != 0 ? BST_CHECKED : BST_UNCHECKED);
  // The number goes to two places: the buddy outside the client area, which the up-down control
  // works with, and the visible label.
  const std::string lines = NumberText(w.prefs.emptylines);
  SetText(w, ID_EMPTY_LINES_BUDDY, lines);
  SetText(w, ID_EMPTY_LINES, lines);
}

// Takes ownership before the number is checked, so an outdated preview is freed as well. If build
// 1 is still running when a conversion raises the count to 2, its message arrives with 1 and is
// dropped.
void OnPreviewReady(MainWindow& w, unsigned asked, Preview* built) {
  std::unique_ptr<Preview> preview(built);
  if (asked != w.previewsAsked) return;  // a newer preview came meanwhile
  w.preview = std::move(*preview);
  ShowPreviewText(w);
}

void ShowConversionPreview(MainWindow& w, Preview preview) {
  ++w.previewsAsked;  // any rebuild still running is outdated
  w.preview = std::move(preview);
  ShowPreviewText(w);
}

// Copies the controls back into w, the counterpart of RefreshWindow. The number of empty lines is
// not read here, because OnEmptyLinesChanged stores it.
void CollectWindowSettings(MainWindow& w) {
  w.prefs.output = ProgramTextOf(w, ID_BOOK_CODE);
  w.prefs.title = ProgramTextOf(w, ID_LONG_TITLE);
  w.pack.skill = ProgramTextOf(w, ID_SKILL_WORD);
  w.pack.stamina = ProgramTextOf(w, ID_STAMINA_WORD);
  w.pack.luck = ProgramTextOf(w, ID_LUCK_WORD);
  w.pack.pardel = ProgramTextOf(w, ID_DELIMITERS);
  w.pack.tyl = ProgramTextOf(w, ID_LUCK_PHRASE);
  w.prefs.language = LanguageCodeField(SelectedLanguage(w));
  CommitCellEditor(w.grid);  // a text still being typed counts
  HWND grid = Control(w, ID_REPLACE_GRID);
  const int rows = static_cast<int>(::SendMessageW(grid, LVM_GETITEMCOUNT, 0, 0));
  if (rows > 0) {
    // The new table is built aside and moved in whole. Rows and columns are counted from 1 for
    // ReadCell, whereas AddRow counts rows from 0.
    ReplacementTable table;
    for (int r = 1; r <= rows; ++r) {
      auto cell = [&](int c) { return ProgramTextFromWide(ReadCell(w.hwnd, ID_REPLACE_GRID, r, c)); };
      table.push_back({cell(1), cell(2)});
    }
    w.table = std::move(table);
  }
  // The check boxes are stored as 1 or 0, though RefreshWindow takes any value other than 0 as
  // checked.
  w.prefs.ligatures = ::IsDlgButtonChecked(w.hwnd, ID_LIGATURES) == BST_CHECKED ? 1 : 0;
  w.prefs.accents = ::IsDlgButtonChecked(w.hwnd, ID_ACCENTS) == BST_CHECKED ? 1 : 0;
  w.prefs.tabs = ::IsDlgButtonChecked(w.hwnd, ID_TABS) == BST_CHECKED ? 1 : 0;
}

// Uses the values held in w, so text typed since the last CollectWindowSettings is not in the
// request.
ConversionRequest BookRequest(const MainWindow& w) {
  return WindowBookRequest(w.prefs, w.pack, w.table, w.env.locations);
}

// Reads the number from the buddy box and shows the parsed value in the label. The buddy itself is
// not written back.
void OnEmptyLinesChanged(MainWindow& w) {
  w.prefs.emptylines = PreferenceInteger(ProgramTextOf(w, ID_EMPTY_LINES_BUDDY));
  SetText(w, ID_EMPTY_LINES, NumberText(w.prefs.emptylines));
}

}  // namespace tw::win32
