// The "New language" dialog: a two-letter code, checked, then the language
// file made from the English one.
#include <windows.h>

#include "settings/language_selection.h"
#include "win32/editors/dialog_template.h"
#include "win32/editors/editor_services.h"
#include "win32/editors/editors.h"
#include "win32/editors/wide_text.h"
#include "window_core/window_texts.h"

namespace tw::win32 {
namespace {

constexpr int kLabelId = 1001;

// Lives on the stack of RunNewLanguageDialog; the dialog reaches it through a raw pointer, which
// holds because the modal call returns only after the dialog has ended. An empty code means that
// no language was accepted.
struct Session {
  const SettingsLocations* locations;
  std::string code;  // once created
};

std::wstring InformationText() {
  // The lines as separate lines on screen.
  std::wstring text;
  for (const std::string& line : NewLanguageInformation()) {
    // The break goes in front of a line once there is text before it, so "a" and "b" give "a\r\nb"
    // with nothing trailing.
    if (!text.empty()) text += L"\r\n";
    text += WideFromUtf8(line);
  }
  return text;
}

void Initialise(HWND dialog, Session& session) {
  // Stored before the controls are made: adding them can already send WM_COMMAND here, and
  // NewLanguageProc ignores commands while this value is null.
  SetWindowLongPtrW(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&session));
  SetClientSize(dialog, 253, 140);
  AddControl(dialog, L"STATIC", InformationText(), kLabelId, SS_LEFT, 0, 8, 8, 240, 64);
  AddControl(dialog, L"STATIC", L"2-letter code for new language :", kLabelId, SS_LEFT, 0, 8, 80, 160, 16);
  HWND code = AddControl(dialog, L"EDIT", L"EN", ID_NEW_CODE, WS_TABSTOP | ES_UPPERCASE | ES_AUTOHSCROLL,
                         WS_EX_CLIENTEDGE, 168, 80, 24, 16);
  SendMessageW(code, EM_LIMITTEXT, 2, 0);
  // The box is narrow: without margins both letters show.
  SendMessageW(code, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(1, 1));
  AddControl(dialog, L"BUTTON", L"Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 0, 104, 110, 72, 22);
  AddControl(dialog, L"BUTTON", L"OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 192, 110, 56, 22);
  CentreOverOwner(dialog, GetWindow(dialog, GW_OWNER));
  SetFocus(code);
  // Selects the preset EN, so that the first letter typed replaces it.
  SendMessageW(code, EM_SETSEL, 0, -1);
}

void Validate(HWND dialog, Session& session) {
  HWND box = GetDlgItem(dialog, ID_NEW_CODE);
  wchar_t typed[8] = {};
  GetWindowTextW(box, typed, 8);
  std::string code = ProgramTextFromWide(typed);
  // A refused code leaves session.code empty and the dialog open, with the box cleared for another
  // try.
  if (std::optional<NewLanguageProblem> problem = CheckNewLanguageCode(*session.locations, code)) {
    std::string text = JoinBoxLines(NewLanguageProblemBox(problem->first, problem->second));
    ShowBox(dialog, WideFromProgramText(text), WideFromUtf8(std::string(kErrorCaption)), MB_ICONWARNING | MB_OK);
    SetWindowTextW(box, L"");
    SetFocus(box);
    return;
  }
  // Without an English file nothing is created; the code is taken all the same.
  CreateLanguage(*session.locations, code);
  // The caller reads the result from here and ignores the dialog's return value, so this must be
  // set before the dialog ends.
  session.code = code;
  EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK NewLanguageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    Initialise(dialog, *reinterpret_cast<Session*>(lParam));
    return FALSE;  // the focus is set
  }
  auto* session = reinterpret_cast<Session*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
  if (session == nullptr || message != WM_COMMAND) return FALSE;
  // The high word is 0 for a button click or the Enter key and 1 for an accelerator; higher values
  // are other notifications and are passed over.
  if (LOWORD(wParam) == IDOK && HIWORD(wParam) <= 1) {
    Validate(dialog, *session);
    return TRUE;
  }
  if (LOWORD(wParam) == IDCANCEL && HIWORD(wParam) <= 1) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

std::string RunNewLanguageDialog(HWND owner, const SettingsLocations& locations) {
  Session session{&locations, {}};
  // The template has no controls and no size: Initialise adds and measures everything. The vector
  // must outlive the call below, which reads its memory.
  std::vector<WORD> layout =
      DialogTemplate(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 0, 0, L"New language", {});
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(layout.data()), owner,
                          NewLanguageProc, reinterpret_cast<LPARAM>(&session));
  // Empty after a cancel, and also when the dialog could not be opened.
  return session.code;
}

}  // namespace tw::win32
