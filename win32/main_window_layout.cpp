// The main window's controls: their classes, texts, places, sizes, styles
// and first states, in creation order, which is also the tab order.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <string_view>

#include "settings/language_selection.h"
#include "text/version.h"
#include "win32/control_ids.h"
#include "win32/main_window.h"
#include "window_core/window_texts.h"
#include "win32/editors/wide_text.h"

namespace tw::win32 {
namespace {

// ES_AUTOHSCROLL lets a text run past the right edge of its box; without it an edit control
// refuses characters once the line is full.
constexpr DWORD kTextBox = ES_AUTOHSCROLL | WS_TABSTOP;
// SS_NOPREFIX keeps an ampersand in a label as a plain character instead of turning it into an
// underlined access key.
constexpr DWORD kLabel = SS_LEFT | SS_NOPREFIX;
constexpr DWORD kImageButton = BS_PUSHBUTTON | WS_TABSTOP;

// One control as CreateWindowExW needs it. Position and size go to that call unchanged, so they
// are pixels in the client area, not dialog units.
struct ControlRow {
  // ID_LINK is shared by the link label and the plain captions, so looking it up with Control
  // cannot single out one of them.
  int id;
  const wchar_t* windowClass;
  const wchar_t* text;  // for an image button, the name of its resource
  int x, y, width, height;
  DWORD style;          // besides WS_CHILD; WS_VISIBLE unless kHidden
  DWORD exStyle;
};

constexpr DWORD kHidden = 0x80000000u;  // WS_POPUP never applies to a child: used here as "not visible"

// Rows 11 onwards of the table; the link label, the rows before the
// language list and the list itself are made in BuildControls.
const ControlRow kRowsAfterLanguage[] = {
    {ID_SAVE_LANGUAGE, WC_BUTTONW, L"SAVE", 291, 30, 20, 20, kImageButton | BS_ICON | WS_DISABLED, 0},
    {ID_DIRTY_MARK, WC_STATICW, L"+", 312, 26, 8, 14, kLabel | kHidden, 0},
    {ID_LINK, WC_STATICW, L"Help", 335, 32, 28, 14, kLabel, 0},
    {ID_HELP, WC_BUTTONW, L"HALP", 365, 30, 20, 20, kImageButton | BS_ICON, 0},
    {ID_LINK, WC_STATICW, L"Long title :", 8, 57, 60, 16, kLabel, 0},
    {ID_LONG_TITLE, WC_EDITW, L"Le Sorcier de la montagne de Feu", 70, 56, 316, 17, kTextBox, WS_EX_CLIENTEDGE},
    {ID_PREPROCESS_FRAME, WC_BUTTONW, L"Pre-processing", 8, 78, 376, 110, BS_GROUPBOX, 0},
    {ID_LIGATURES, WC_BUTTONW, L"Decompose ligatures (e.g. \u00e6 > ae)", 24, 98, 192, 16, BS_AUTOCHECKBOX | WS_TABSTOP, 0},
    {ID_ACCENTS, WC_BUTTONW, L"Remove accents (e.g. \u00e9 > e ; \u00e7 > c)", 24, 120, 192, 16, BS_AUTOCHECKBOX | WS_TABSTOP, 0},
    {ID_TABS, WC_BUTTONW, L"Convert tabulations to spaces", 24, 142, 192, 16, BS_AUTOCHECKBOX | WS_TABSTOP, 0},
    {ID_EMPTY_LINES, WC_STATICW, L"0", 24, 161, 18, 20, SS_CENTER | SS_CENTERIMAGE | SS_SUNKEN | WS_GROUP, 0},
    {ID_EMPTY_LINES_SPIN, UPDOWN_CLASSW, L"", 42, 159, 19, 24, UDS_WRAP | UDS_SETBUDDYINT | UDS_ARROWKEYS, 0},
    {ID_EMPTY_LINES_BUDDY, WC_EDITW, L"0", -10, -10, 1, 1, kTextBox, WS_EX_CLIENTEDGE},
    {ID_LINK, WC_STATICW, L"max. consecutive empty lines", 62, 164, 144, 16, kLabel, 0},
    {ID_LINK, WC_STATICW, L"Replace special characters :", 232, 96, 144, 16, kLabel, 0},
    {ID_REPLACE_GRID, WC_LISTVIEWW, L"", 232, 112, 136, 64, LVS_REPORT | LVS_EDITLABELS | LVS_NOCOLUMNHEADER | WS_TABSTOP,
     WS_EX_CLIENTEDGE},
    {ID_POSTPROCESS_FRAME, WC_BUTTONW, L"Post-processing", 8, 192, 376, 112, BS_GROUPBOX, 0},
    {ID_LINK, WC_STATICW, L" SKILL", 16, 214, 64, 16, kLabel, 0},
    {ID_SKILL_WORD, WC_EDITW, L"HABILETE", 16, 230, 62, 17, kTextBox, WS_EX_CLIENTEDGE},
    {ID_LINK, WC_STATICW, L" STAMINA", 80, 214, 80, 16, kLabel, 0},
    {ID_STAMINA_WORD, WC_EDITW, L"ENDURANCE", 80, 230, 78, 17, kTextBox, WS_EX_CLIENTEDGE},
    {ID_LINK, WC_STATICW, L" LUCK", 160, 214, 56, 16, kLabel, 0},
    {ID_LUCK_WORD, WC_EDITW, L"CHANCE", 160, 230, 56, 17, kTextBox, WS_EX_CLIENTEDGE},
    {ID_LINK, WC_STATICW, L"Paragraph delimiter(s)", 232, 214, 136, 16, kLabel, 0},
    {ID_DELIMITERS, WC_EDITW, L"au", 232, 230, 136, 17, kTextBox, WS_EX_CLIENTEDGE},
    {ID_LINK, WC_STATICW, L"\"Test your luck\" passphrase", 16, 256, 200, 16, kLabel, 0},
    {ID_LUCK_PHRASE, WC_EDITW, L"Tentez votre Chance", 16, 272, 200, 17, kTextBox, WS_EX_CLIENTEDGE},
    {ID_EDIT_STRINGS, WC_BUTTONW, L"Edit in-game strings", 232, 265, 136, 24, BS_PUSHBUTTON | WS_TABSTOP, 0},
    {ID_CREATE, WC_BUTTONW, L"CREATE GAMEBOOK !", 8, 309, 376, 40, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 0},
    {ID_PROGRESS, PROGRESS_CLASSW, L"", 8, 354, 376, 18, WS_BORDER | kHidden, 0},
    // The code box scrolls both ways: a line of the source is longer than the box.
    {ID_CODE_BOX, WC_EDITW, L"", 392, 8, 258, 80,
     ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN | WS_BORDER | WS_TABSTOP | WS_VSCROLL |
         WS_HSCROLL,
     WS_EX_CLIENTEDGE},
    {ID_TOC_BOX, WC_LISTVIEWW, L"", 392, 88, 98, 264, LVS_REPORT | LVS_AUTOARRANGE | LVS_SHOWSELALWAYS | WS_TABSTOP,
     WS_EX_CLIENTEDGE},
    {ID_GOTO_PREV, WC_BUTTONW, L"GOPV", 490, 88, 20, 20, kImageButton | BS_BITMAP, 0},
    {ID_GOTO_NEXT, WC_BUTTONW, L"GONX", 510, 88, 20, 20, kImageButton | BS_BITMAP, 0},
    {ID_FIGHT_PREV, WC_BUTTONW, L"FIPV", 530, 88, 20, 20, kImageButton | BS_BITMAP, 0},
    {ID_FIGHT_NEXT, WC_BUTTONW, L"FINX", 550, 88, 20, 20, kImageButton | BS_BITMAP, 0},
    {ID_LUCK_PREV, WC_BUTTONW, L"LUPV", 570, 88, 20, 20, kImageButton | BS_BITMAP, 0},
    {ID_LUCK_NEXT, WC_BUTTONW, L"LUNX", 590, 88, 20, 20, kImageButton | BS_BITMAP, 0},
    {ID_IMAGE_PREV, WC_BUTTONW, L"IMPV", 610, 88, 20, 20, kImageButton | BS_BITMAP, 0},
    {ID_IMAGE_NEXT, WC_BUTTONW, L"IMNX", 630, 88, 20, 20, kImageButton | BS_BITMAP, 0},
    {ID_PREVIEW_BOX, WC_EDITW, L"", 490, 108, 160, 244,
     ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {ID_STATUS, WC_STATICW, L"Ready", 387, 356, 258, 16, SS_RIGHT | SS_NOPREFIX, 0},
};

// These eight rows follow the link label and come before the language list, which makes the list
// the tenth control. A row moved between the two tables also moves in the tab order.
const ControlRow kRowsBeforeLanguage[] = {
    {ID_LINK, WC_STATICW, L"Raw gamebook input :", 8, 8, 112, 16, kLabel, 0},
    {ID_INPUT_PATH, WC_STATICW, L"<no gamebook>", 119, 7, 242, 17, SS_NOTIFY | SS_SUNKEN | SS_PATHELLIPSIS | SS_NOPREFIX,
     0},
    {ID_BROWSE, WC_BUTTONW, L"...", 362, 7, 24, 18, BS_PUSHBUTTON | WS_TABSTOP, 0},
    {ID_RAW_TEXT, WC_EDITW, L"", -10, -10, 1, 1,
     ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_DISABLED, WS_EX_CLIENTEDGE},
    {ID_LINK, WC_STATICW, L"Output book", 8, 32, 60, 16, kLabel, 0},
    {ID_BOOK_CODE, WC_EDITW, L"DF01", 70, 30, 40, 16, kTextBox, WS_EX_CLIENTEDGE},
    {ID_LINK, WC_STATICW, L".LDV", 110, 32, 32, 16, kLabel, 0},
    {ID_LINK, WC_STATICW, L"Target language :", 152, 32, 88, 16, kLabel, 0},
};

// Makes one child control from its row. The text comes separately because an image button's row
// holds a resource name there, and the link label's text is put together at run time.
HWND Create(HWND parent, HFONT font, const ControlRow& row, const wchar_t* text) {
  // The kHidden bit has to be taken out before the call: it has the value of WS_POPUP, which
  // Windows does not allow together with WS_CHILD. Its absence is what adds WS_VISIBLE below.
  DWORD style = WS_CHILD | (row.style & ~kHidden);
  if (!(row.style & kHidden)) style |= WS_VISIBLE;
  // For a child window the menu argument carries the control's id, which is what GetDlgItem later
  // searches for. Going through INT_PTR widens the int to pointer size first.
  HWND control = ::CreateWindowExW(row.exStyle, row.windowClass, text, style, row.x, row.y, row.width, row.height,
                                   parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)),
                                   ::GetModuleHandleW(nullptr), nullptr);
  // A new control starts with the system font, so each one is given the font passed in. The
  // control does not own it, so the font must outlive the control.
  if (control != nullptr) ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

// Creates the rows from begin up to, but not including, end, and does the extra work some of them
// need. Those steps look up earlier rows by id, so the order within the table matters as well as
// the tab order.
void MakeRows(MainWindow& w, HFONT font, const ControlRow* begin, const ControlRow* end) {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  for (const ControlRow* row = begin; row != end; ++row) {
    // The class must be tested before the style, as the low style bits mean different things for
    // each class. ES_AUTOHSCROLL and SS_NOPREFIX are both 0x80, the same as BS_BITMAP, so without
    // this test text boxes and labels would pass for bitmap buttons. The view compares characters,
    // not addresses.
    const bool button = std::wstring_view(row->windowClass) == WC_BUTTONW;
    const bool icon = button && (row->style & BS_ICON) != 0, bitmap = button && (row->style & BS_BITMAP) != 0;
    // An image button gets an empty caption, since its text field is the name of the picture to
    // load.
    HWND control = Create(w.hwnd, font, *row, icon || bitmap ? L"" : row->text);
    if (icon) {
      // With LR_SHARED the system keeps the icon and hands out the same handle again, so it must
      // not be destroyed here or when the button goes.
      HANDLE image = ::LoadImageW(instance, row->text, IMAGE_ICON, 16, 16, LR_SHARED);
      ::SendMessageW(control, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(image));
    } else if (bitmap) {
      HANDLE image = ::LoadImageW(instance, row->text, IMAGE_BITMAP, 16, 16, LR_SHARED);
      ::SendMessageW(control, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image));
    }
    // The up-down control can be tied to its edit box once both exist, hence the wait for the
    // buddy's row. The buddy lies at -10,-10 with a size of one pixel, outside the client area;
    // the sunken ID_EMPTY_LINES label shows the number in its place. The range is 0 to 9, and
    // UDS_WRAP makes a step up from 9 give 0.
    if (row->id == ID_EMPTY_LINES_BUDDY) {
      // The up-down control was made just before its buddy.
      HWND spin = Control(w, ID_EMPTY_LINES_SPIN);
      ::SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(control), 0);
      ::SendMessageW(spin, UDM_SETRANGE32, 0, 9);
    } else if (row->id == ID_REPLACE_GRID) {
      // The three check boxes stand earlier in the table, so they exist by the time the grid's row
      // is reached. This is their first state; RefreshWindow sets them again from the preferences.
      for (int id : {ID_LIGATURES, ID_ACCENTS, ID_TABS}) ::CheckDlgButton(w.hwnd, id, BST_CHECKED);
    }
  }
}

// The client area of the table, centred on the primary display's work area.
void PlaceWindow(HWND window) {
  // The constants give the client area the rows are laid out in. AdjustWindowRectEx grows the
  // rectangle by the caption and borders that the window's own styles call for.
  RECT outer{0, 0, kClientWidth, kClientHeight};
  ::AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE)));
  // The adjusted left and top are negative, so the size is a difference and not simply right and
  // bottom. An edge from -3 to 663 gives a width of 666.
  const int width = outer.right - outer.left, height = outer.bottom - outer.top;
  // Zeroed first, so if the work area cannot be read both positions below come out as 0.
  RECT area{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  // Half of what is left over goes on each side: in a work area from 0 to 1920, a window 660 wide
  // starts at (0 + 1920 - 660) / 2 = 630. A window wider than the area would get a negative start,
  // which is raised to 0.
  const int x = std::max<int>(0, (area.left + area.right - width) / 2);
  // The lower limit of 0 keeps the caption within reach when the window is taller than the work
  // area.
  const int y = std::max<int>(0, (area.top + area.bottom - height) / 2);
  ::SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Makes the fixed-pitch font of the result boxes. The caller owns the handle and must keep it for
// as long as those controls use it.
HFONT MakeResultFont(HWND window) {
  HDC dc = ::GetDC(window);
  // The size is counted in tenths of a point, 75 of the 720 in an inch, to stay in whole numbers.
  // At 96 dots per inch that is 75 * 96 / 720 = 10. The minus sign asks for a character height
  // rather than a cell height.
  const int height = -::MulDiv(75, ::GetDeviceCaps(dc, LOGPIXELSY), 720);  // 7.5 points
  ::ReleaseDC(window, dc);
  return ::CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Lucida Console");
}

// Adds a string in the form a dialog template wants: one WORD for each UTF-16 unit, then a zero.
// The zero is needed even after an empty text, since the next field starts right behind it.
void AppendWords(std::vector<WORD>& words, const wchar_t* text) {
  for (const wchar_t* c = text; *c; ++c) words.push_back(static_cast<WORD>(*c));
  words.push_back(0);
}

}  // namespace

// Builds an in-memory dialog template without controls; BuildControls makes those later. The
// variable part must follow the header in a fixed order: menu, class, caption, font size, font
// name.
std::vector<WORD> MainWindowTemplate() {
  // The zero fill leaves the control count at 0. The header is 18 bytes, so it takes nine WORDs.
  std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
  // This pointer leads into the vector's storage, which the first push_back may move. Header
  // fields therefore have to be set before anything is appended.
  auto* t = reinterpret_cast<DLGTEMPLATE*>(words.data());
  // DS_SETFONT announces the font size and name at the end of the template; the flag and those two
  // fields must stay together.
  t->style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_SETFONT | DS_3DLOOK | DS_NOFAILCREATE;
  t->cx = 10;  // the true size, in pixels, is set once the window exists
  t->cy = 10;
  words.push_back(0);  // no menu
  words.push_back(0);  // the dialog class
  const std::wstring caption = L"Talewright v" + WideFromUtf8(kVersion);
  AppendWords(words, caption.c_str());
  words.push_back(8);  // points
  AppendWords(words, L"MS Sans Serif");
  return words;
}

HWND Control(const MainWindow& w, int id) { return ::GetDlgItem(w.hwnd, id); }

// Leaves the list with no entry selected, so a caller that wants a language shown has to select it
// afterwards, as RefreshWindow does.
void FillLanguageList(MainWindow& w) {
  const std::vector<std::string> codes = AvailableLanguageCodes(w.env.locations);
  if (codes.empty()) return;  // the start-up check reports it
  // Refilled in place, so the list keeps its place in the tab order.
  HWND list = Control(w, ID_LANGUAGE);
  ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
  // The combo box has no CBS_SORT, so each string is appended and the entry for a new language
  // stays last.
  for (const std::string& code : codes) {
    ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromProgramText(code).c_str()));
  }
  ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromUtf8(kNewLanguageEntry).c_str()));
  ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

// Meant to run once for a window, before LoadSettings' results are shown: it creates the controls
// RefreshWindow fills, and stores a font and two brushes in w.
void BuildControls(MainWindow& w) {
  PlaceWindow(w.hwnd);
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  ::SendMessageW(w.hwnd, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(::LoadImageW(instance, L"AICO", IMAGE_ICON, 32, 32, LR_SHARED)));
  ::SendMessageW(w.hwnd, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(::LoadImageW(instance, L"AICO", IMAGE_ICON, 16, 16, LR_SHARED)));

  // This is the font the dialog made from its template. It belongs to the dialog, so it is passed
  // on here but not kept in w.
  HFONT font = reinterpret_cast<HFONT>(::SendMessageW(w.hwnd, WM_GETFONT, 0, 0));
  const std::wstring link = L"Visit " + w.env.webAddress + L" for other Arduino-related freeware";
  // The progress bar's row has exactly the same rectangle, 8, 354, 376 by 18, and starts hidden,
  // so the link is what shows at first. If one is moved, the other should follow.
  const ControlRow linkRow{ID_LINK, WC_STATICW, L"", 8, 354, 376, 18, kLabel | SS_NOTIFY, 0};
  Create(w.hwnd, font, linkRow, link.c_str());
  MakeRows(w, font, std::begin(kRowsBeforeLanguage), std::end(kRowsBeforeLanguage));

  // The list is made here and then filled (unsorted: the codes come in order).
  const ControlRow languageRow{ID_LANGUAGE, WC_COMBOBOXW, L"", 241, 29, 46, 26,
                               CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, 0};
  HWND list = Create(w.hwnd, font, languageRow, L"");
  ::SendMessageW(list, CB_SETMINVISIBLE, 10, 0);  // the drop-down shows ten codes before it scrolls
  FillLanguageList(w);

  MakeRows(w, font, std::begin(kRowsAfterLanguage), std::end(kRowsAfterLanguage));

  w.resultFont = MakeResultFont(w.hwnd);
  // These three boxes were given the dialog font when created; this replaces it, so it has to come
  // after the last MakeRows.
  for (int id : {ID_CODE_BOX, ID_TOC_BOX, ID_PREVIEW_BOX}) {
    ::SendMessageW(Control(w, id), WM_SETFONT, reinterpret_cast<WPARAM>(w.resultFont), FALSE);
  }
  HWND toc = Control(w, ID_TOC_BOX);
  // A list view paints behind its text and in its empty area with two separate colours. Both are
  // set to this one, or the cells would stand out as blocks.
  const COLORREF tocBackground = RGB(255, 218, 170);
  ListView_SetTextColor(toc, RGB(0, 0, 0));
  ListView_SetTextBkColor(toc, tocBackground);
  ListView_SetBkColor(toc, tocBackground);
  // Both brushes are GDI objects held by w, and must last as long as controls are painted with
  // them.
  w.whiteBrush = ::CreateSolidBrush(RGB(255, 255, 255));
  w.previewBrush = ::CreateSolidBrush(RGB(218, 255, 170));
}

}  // namespace tw::win32
