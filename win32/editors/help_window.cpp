// The help window: the user manual in a read-only rich-edit control fed its
// RTF, with live web addresses and an OK button, modal over the main window.
#include <windows.h>
#include <richedit.h>

#include <algorithm>
#include <shellapi.h>

#include "editors/help_document.h"
#include "win32/editors/dialog_template.h"
#include "win32/editors/editor_services.h"
#include "win32/editors/editors.h"
#include "win32/editors/wide_text.h"
#include "window_core/window_texts.h"

namespace tw::win32 {
namespace {

constexpr int kClientWidth = 500, kClientHeight = 360;
// These agree with LayOut's formulas for 500 by 360: 500 - 32 = 468, 360 - 70 = 290, and for the
// button (500 - 78) / 2 = 211 and 360 - 64 = 296. Change them together.
constexpr int kTextX = 8, kTextY = 2, kTextWidth = 468, kTextHeight = 290;
constexpr int kOkX = 211, kOkY = 296, kOkWidth = 62, kOkHeight = 24;

constexpr wchar_t kOldProc[] = L"OldProc";
constexpr wchar_t kInitialPaint[] = L"Initial_Paint";

// The rich-edit library, loaded on first use and kept for the run.
bool RichEditLoaded() {
  // Loading registers the window class that Initialise creates its text control from, so this has
  // to succeed before the dialog opens. The static keeps a failure as well: a missing library is
  // not tried again.
  static HMODULE library = LoadLibraryW(L"Msftedit.dll");
  return library != nullptr;
}

// Equal ends mean a bare caret position with nothing selected.
bool SelectionEmpty(HWND text) {
  CHARRANGE selection{};
  SendMessageW(text, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  return selection.cpMin == selection.cpMax;
}

// The reader may scroll, select and copy, but never sees a caret blinking
// in the read-only text.
LRESULT CALLBACK CaretHidingProc(HWND text, UINT message, WPARAM wParam, LPARAM lParam) {
  auto original = reinterpret_cast<WNDPROC>(GetPropW(text, kOldProc));
  if (original == nullptr) return DefWindowProcW(text, message, wParam, lParam);
  switch (message) {
    case WM_SETFOCUS: {
      // The original procedure creates the caret, so it can be destroyed only after that call; the
      // same order holds in the branches below.
      LRESULT result = CallWindowProcW(original, text, message, wParam, lParam);
      DestroyCaret();
      return result;
    }
    case WM_PAINT:
      // Only the first paint with the focus needs this. The property marks it as done by being
      // there; its value 1 has no other use.
      if (GetFocus() == text && GetPropW(text, kInitialPaint) == nullptr) {
        SetPropW(text, kInitialPaint, reinterpret_cast<HANDLE>(1));
        LRESULT result = CallWindowProcW(original, text, message, wParam, lParam);
        DestroyCaret();
        return result;
      }
      break;
    case WM_LBUTTONDOWN:
      CallWindowProcW(original, text, message, wParam, lParam);
      if (SelectionEmpty(text)) DestroyCaret();
      return 0;
    case WM_KEYDOWN:
      if (GetFocus() == text) {
        LRESULT result = CallWindowProcW(original, text, message, wParam, lParam);
        if (SelectionEmpty(text)) DestroyCaret();
        return result;
      }
      break;
    // Window properties have to be removed before the window goes. The original procedure is
    // already in a local, so the message still reaches it.
    case WM_DESTROY:
      RemovePropW(text, kInitialPaint);
      RemovePropW(text, kOldProc);
      SetWindowLongPtrW(text, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
      return CallWindowProcW(original, text, message, wParam, lParam);
    default:
      break;
  }
  return CallWindowProcW(original, text, message, wParam, lParam);
}

// A reading position in a text owned by the caller; it stays between 0 and the text's size.
struct RtfSource {
  const std::string* rtf;
  std::size_t at = 0;
};

// Called until it gives 0 bytes. If 4096 are wanted each time, a text of 10000 bytes goes out as
// 4096, 4096, 1808 and then 0, which ends the stream. The return value 0 means no error.
DWORD CALLBACK ReadRtf(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
  auto& source = *reinterpret_cast<RtfSource*>(cookie);
  std::size_t count = std::min(static_cast<std::size_t>(wanted), source.rtf->size() - source.at);
  std::copy_n(source.rtf->data() + source.at, count, buffer);
  source.at += count;
  *given = static_cast<LONG>(count);
  return 0;
}

// Prepares the rich-edit control `id` of the dialog and shows the RTF in it.
void LoadRichText(HWND dialog, int id, const std::string& rtf) {
  HWND text = GetDlgItem(dialog, id);
  if (text == nullptr) return;
  SetPropW(text, kOldProc,
           reinterpret_cast<HANDLE>(SetWindowLongPtrW(text, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CaretHidingProc))));
  // Without ENM_LINK the control would not send EN_LINK, and HelpProc would never hear of a press
  // on an address.
  SendMessageW(text, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE | ENM_LINK);
  SendMessageW(text, EM_AUTOURLDETECT, TRUE, 0);
  RtfSource source{&rtf};
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
  stream.pfnCallback = ReadRtf;
  // Runs to its end before it returns, so the source and the stream can live on the stack.
  SendMessageW(text, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  // Posted rather than sent, so it is handled after Initialise has set the focus, which brings the
  // caret.
  PostMessageW(text, WM_KILLFOCUS, 0, 0);  // it starts without a caret
}

// A press of the left button on a web address opens it, once; an address
// the system cannot open is told in a box.
bool OpenLink(HWND dialog, const ENLINK& link) {
  // Mouse moves and other messages over a link arrive here too and are left to the control.
  if (link.msg != WM_LBUTTONDOWN) return false;
  LONG length = link.chrg.cpMax - link.chrg.cpMin;
  if (length <= 0) return false;
  // One more character for the terminator the control writes: a link from 120 to 145 needs 26. The
  // resize below cuts the text to what was copied.
  std::wstring address(static_cast<std::size_t>(length) + 1, L'\0');
  TEXTRANGEW range{link.chrg, address.data()};
  LRESULT copied = SendMessageW(link.nmhdr.hwndFrom, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
  address.resize(static_cast<std::size_t>(std::max<LRESULT>(copied, 0)));
  auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", address.c_str(), L"", L"", SW_SHOWNORMAL));
  // ShellExecuteW reports success with a value above 32.
  if (result <= 32) {
    ShowBox(dialog, WideFromUtf8(JoinBoxLines(WebAddressFailedBox(Utf8FromWide(address)))),
            WideFromUtf8(std::string(kBoxCaption)), MB_ICONWARNING | MB_OK);
  }
  return true;
}

// Works from the outer size, so the margins of 32 and 70 include the frame and caption. An outer
// size of 516 by 399 gives a text of 484 by 329 and puts the button at 219, 335. The lower bound
// of 0 keeps a very small window from giving negative sizes.
void LayOut(HWND dialog) {
  RECT outer{};
  GetWindowRect(dialog, &outer);
  int w = outer.right - outer.left;
  int h = outer.bottom - outer.top;
  SetWindowPos(GetDlgItem(dialog, ID_HELP_TEXT), nullptr, kTextX, kTextY, std::max(0, w - 32), std::max(0, h - 70),
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(GetDlgItem(dialog, IDOK), nullptr, (w - 78) / 2, h - 64, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(dialog, nullptr, TRUE);
}

// The size is set before the centring, which depends on it. The controls are made here because the
// dialog template has none.
void Initialise(HWND dialog) {
  SetClientSize(dialog, kClientWidth, kClientHeight);
  HWND text = AddControl(dialog, MSFTEDIT_CLASS, L"", ID_HELP_TEXT, WS_VSCROLL | ES_MULTILINE | ES_READONLY, 0,
                         kTextX, kTextY, kTextWidth, kTextHeight);
  SendMessageW(text, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(GetSysColor(COLOR_BTNFACE)));
  AddControl(dialog, L"BUTTON", L"OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, kOkX, kOkY, kOkWidth, kOkHeight);
  CentreOverOwner(dialog, GetWindow(dialog, GW_OWNER));
  LoadRichText(dialog, ID_HELP_TEXT, HelpDocumentRtf());
  SetFocus(text);
}

INT_PTR CALLBACK HelpProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Initialise(dialog);
      return FALSE;  // the focus is set
    case WM_SIZE:
      // Sizing the dialog in Initialise can bring this message before the text control exists.
      // Minimising is passed over, so the layout stays as it was.
      if ((wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) && GetDlgItem(dialog, ID_HELP_TEXT) != nullptr) {
        LayOut(dialog);
      }
      return TRUE;
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      if (header.code != EN_LINK || !OpenLink(dialog, *reinterpret_cast<const ENLINK*>(lParam))) return FALSE;
      // TRUE only tells the dialog manager that the message was handled; the answer for the
      // control travels in DWLP_MSGRESULT, where nonzero keeps it from processing the press
      // itself.
      SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 1);
      return TRUE;
    }
    // A notification code of 0 is a button or menu choice, 1 an accelerator.
    case WM_COMMAND:
      // OK, Enter, Escape and the close box.
      if ((LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) && HIWORD(wParam) <= 1) EndDialog(dialog, IDOK);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void ShowHelp(HWND owner, const std::string& baseName) {
  if (!RichEditLoaded()) {
    ShowBox(owner, L"The help cannot be shown:\rthe rich-edit library Msftedit.dll is missing.",
            WideFromUtf8(std::string(kBoxCaption)), MB_ICONWARNING | MB_OK);
    return;
  }
  std::vector<WORD> layout = DialogTemplate(
      WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
      WS_EX_CONTROLPARENT, 0, 0, 0, 0, WideFromUtf8(baseName) + L" Help", {});
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(layout.data()), owner,
                          HelpProc, 0);
}

}  // namespace tw::win32
